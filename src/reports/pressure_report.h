#pragma once
// The measured-pressure report ./resultados/<caso>_pressao.txt, for a record with its pressure
// channel: the measured chamber pressure (peak, means, action time), the characteristic velocity
// and the thrust coefficient from it with the model's and their efficiencies, the reconstructed
// pressure against the measured one, the definitions used and a warning line for each figure
// outside what a motor gives, naming the likely causes. Pressures in bar.
// Reads: the inputs, mp.

#include "core/console.h"
#include "core/output.h"
#include "core/run.h"

namespace korvel {

void write_pressure_report(const Run& run, Output& log);

// The report's warnings on the console too, one line each (ASCII), with the figure and where the
// report is: a warning that changes what a figure means is read where the user looks.
void warn_of_measured_pressure(const Run& run, Console& console);

}  // namespace korvel
