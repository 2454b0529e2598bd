/*
 * Sets the zero of a pressure record in place, by one of two exclusive routes: with tare.baseline
 * the mean over the baseline decides, without it the first sample. An empty P, or a call meant for
 * the other route, gives back a default result and leaves P untouched.
 */
#include "importer/pressure_zero.h"

#include <cmath>

namespace korvel {

PressureBaseline shift_pressure_baseline(std::vector<double>& P, const Tare& tare) {
  constexpr double kAmbient = 101325.0;  // pa written to the case file [Pa]
  PressureBaseline b;
  if (P.empty() || !tare.baseline) return b;
  double sd;
  mean_and_sd(P, tare.begin, tare.end, b.level, sd);
  b.measured = !std::isnan(b.level);
  const double near = 0.2 * kAmbient;
  // A mean of 150000 Pa is neither below 20265 in size nor within 20265 of 101325, so 48675 comes
  // off each sample.
  if (!(std::fabs(b.level) < near) && !(std::fabs(b.level - kAmbient) < near)) {
    b.offset = b.level - kAmbient;
    for (double& x : P) x -= b.offset;
  }
  return b;
}

PressureRest zero_pressure_at_rest(std::vector<double>& P, const std::vector<double>& F,
                                   const Tare& tare, bool relative) {
  constexpr double kAmbient = 101325.0;
  PressureRest r;
  if (P.empty() || F.empty() || tare.baseline || !(std::fabs(F[0]) <= 0.01 * tare.peak) ||
      !std::isfinite(P[0]))
    return r;
  r.known = true;
  r.level = P[0];
  if (relative) {
    r.offset = r.level - kAmbient;
    for (double& x : P) x -= r.offset;
    return r;
  }
  const double near = 0.2 * kAmbient;
  r.odd = !(std::fabs(r.level) < near) && !(std::fabs(r.level - kAmbient) < near);
  return r;
}

}  // namespace korvel
