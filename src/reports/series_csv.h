#pragma once
// The series of the burn window in machine-readable form, ./resultados/<caso>_serie.csv: a
// header row of names with units, then one row per window sample i_ti .. i_tf of t, F, Ii, P0,
// fm, c_inst, FP and FQML in SI units, every number written so that it reads back as the same
// double. t is the first column of the time-series table: from ti, or on the record's scale
// with torig = 1. Written after the run, when t already holds what that table printed.
// Reads: t, F, Ii, P0, fm, c_inst, FP, FQML, i_ti, i_tf, ti, caso.

#include <string>

#include "core/run.h"

namespace korvel {

// "./resultados/<caso>_serie.csv"
std::string series_csv_path(const Inputs& in);

// Throws FileError (cannot_write) when the file cannot be written.
void write_series_csv(const Run& run);

}  // namespace korvel
