#pragma once
// Counts and reads the load-cell record. Reads: original, nmax, w, Fzero, ti, tf. Writes: nc, dt, t, F, the series, i_ti, i_tf.

#include "run/console.h"
#include "run/run.h"
#include "text/output.h"

void count_record(Run& run, Output& log, Console& console);
void create_series(Run& run, Output& log);
void read_record(Run& run, Output& log);
