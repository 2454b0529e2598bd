#pragma once
// The time-series table ./resultados/<caso>_saida_B.txt, one row per window sample after the first. With torig = 1 adds ti to t for the rest of the run.

#include "run/run.h"
#include "text/output.h"

void write_time_series_table(Run& run, Output& log);
