#pragma once
// The line a complete run ends with when someone watches the console: the motor's designation,
// total impulse, peak thrust and burn time by the certification rule, and the folder of the
// reports. ASCII, so that it reads the same on any terminal.

#include <string>

#include "core/run.h"

namespace korvel {

// "Motor 1281K360: impulso total 1281.3 N.s, empuxo maximo 420.5 N, tempo de queima 3.048 s;
// relatorios em PASTA/resultados/", the figures to five significant digits; folder as the run
// was given it ("" for the current one). A control character of the folder's name shows as '?'.
// With an uncertainty budget the impulse reads "1281.3 +- 4.2 N.s (k = 2, classe K)", or
// "classe J/K" when Itc +- U reaches across a class bound.
std::string finished_line(const Run& run, const std::string& folder);

}  // namespace korvel
