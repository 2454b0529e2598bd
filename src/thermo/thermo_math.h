#pragma once
// The natural logarithm and exponential of the equilibrium, through the correctly rounded
// functions, so that its figures have the same bits on every machine.

#include "numeric/correctly_rounded.h"

namespace korvel::thermo_math {

inline constexpr double kLn10 = 2.302585092994045684;
inline constexpr double kE = 2.718281828459045091;

inline double ln(double x) { return cr_log10(x) * kLn10; }
inline double exp(double x) { return cr_pow(kE, x); }

}  // namespace korvel::thermo_math
