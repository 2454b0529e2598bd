#pragma once
// Physical constants and unit factors shared by the phases and the reports.

// clang-format off

namespace korvel {

inline constexpr double kGo = 9.80665;                 // gravitational acceleration at sea level [m/s2]
inline constexpr double kPascalsPerBar = 100000;       // the reports give pressures in bar
inline constexpr double kQuarterPi = 0.7853981633974483;  // pi/4, as the throat area Ag = pi/4 Dg^2 uses it
// clang-format on

}  // namespace korvel
