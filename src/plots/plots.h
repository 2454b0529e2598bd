#pragma once
// The ten gnuplot scripts ./gnu/korvel_curva_F-t2.gnu .. 11.gnu, each closed and then run by the
// plotter, one at a time, which draws a PNG image of the time-series table into ./resultados/.
// Reads: original, caso, titulo, expansao, Dg, De, pa. Writes: the scripts, one log message.
// A plotter that cannot be started gives one warning line per run; a plotter that fails, outlives
// its time limit or leaves no image (or an empty one) gives one warning line per image. The
// warnings go to standard error and to the run log; the run goes on and ends normally. The log is
// flushed before each plotter run. A table of many rows is drawn from the rows its pixel columns
// can show, which draw the same image (plots/reduce_table.h).

#include "core/output.h"
#include "core/run.h"
#include "plots/run_command.h"

namespace korvel {

void write_plots(const Run& run, Output& log, const PlotterOptions& plotter = {});

}  // namespace korvel
