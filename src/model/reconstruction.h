#pragma once
// Chamber-pressure reconstruction of every burn-window sample. Reads: the inputs, F, It, window. Writes: c, tq, Fmed, Ag, fm, P0, c_inst, FP, FQML, fm_num, c_num, It_num, EIt.

#include "run/console.h"
#include "run/run.h"
#include "text/output.h"

void reconstruct_pressure(Run& run, Output& log, Console& console);
