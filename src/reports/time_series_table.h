#pragma once
// The time-series table ./resultados/<caso>_saida_B.txt: file header, column titles and one row
// of seventeen values per window sample i_ti + 1 .. i_tf, the properties, the optimum area ratio
// and exit diameter recomputed at each sample's P0. With torig = 1, ti is first added to every t,
// and t keeps that for the rest of the run.
// Reads: t, F, fm, c_inst, P0, FP, FQML, rq, i_ti, i_tf, ti, dt, pa, Dg, Ag, propellant, torig.
// Writes: t (torig = 1).

#include <cstdint>

#include "run/run.h"
#include "text/output.h"

void write_time_series_table(Run& run, Output& log);

// The rows of the samples i_ti + 1 .. i_tf, 254 bytes each.
void write_table_rows(Output& out, const Run& run);
