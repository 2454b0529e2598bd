#pragma once
// The time-series table ./resultados/<caso>_saida_B.txt: file header, column titles and one row
// of seventeen values per window sample i_ti + 1 .. i_tf, the properties, the optimum area ratio
// and exit diameter recomputed at each sample's P0. With torig = 1, ti is first added to every t,
// and t keeps that for the rest of the run.
// Reads: t, F, fm, c_inst, P0, FP, FQML, rq, i_ti, i_tf, ti, dt, pa, Dg, Ag, propellant, torig.
// Writes: t (torig = 1).

#include <cstdint>
#include <string>

#include "core/output.h"
#include "core/run.h"
#include "reports/table_ahead.h"

namespace korvel {

// Writes the table, or gives the one written ahead its name.
void write_time_series_table(Run& run, Output& log, TableAhead* ahead = nullptr);

// "./resultados/<caso>_saida_B.txt"
std::string table_path(const Inputs& in);
// The file header and the column titles.
void write_table_head(Output& out, const Inputs& in);
// The rows of the samples first..last, 254 bytes each; add_ti: t has not yet got the ti that
// torig = 1 adds to it, and the rows add it as that would.
void write_table_rows(Output& out, const Run& run, int64_t first, int64_t last, bool add_ti);
// The rows of the samples i_ti + 1 .. i_tf.
void write_table_rows(Output& out, const Run& run);

}  // namespace korvel
