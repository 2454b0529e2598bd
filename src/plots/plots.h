#pragma once
// The ten gnuplot scripts ./gnu/korvel_curva_F-t2.gnu .. 11.gnu, each run by the plotter once written.

#include "run/run.h"
#include "text/output.h"

void write_plots(const Run& run, Output& log);
