#pragma once
// Fixes the burn window and cleans the curve. Reads: t, F, dt, automatico, tolIt, tqmin, Fzero. Writes: i_ti, i_tf, ti, tf, Fcor, F, Fmax, Fmin, tmax, tmin.

#include "run/console.h"
#include "run/run.h"
#include "text/output.h"

void burn_window(Run& run, Output& log, Console& console);
