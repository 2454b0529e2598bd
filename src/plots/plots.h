#pragma once
// The ten gnuplot scripts ./gnu/korvel_curva_F-t2.gnu .. 11.gnu, each closed and then run by the
// plotter, one at a time, which draws a PNG image of the time-series table into ./resultados/.
// Reads: original, caso, titulo, expansao, Dg, De, pa. Writes: the scripts, one log message.
// A plotter that cannot be started gives one warning line on standard error per run; the run
// goes on.

#include "core/output.h"
#include "core/run.h"

namespace korvel {

void write_plots(const Run& run, Output& log);

}  // namespace korvel
