/*
 * Evaluates a calibration polynomial, tests whether its centred form keeps a slope of one sign,
 * and inverts that form by Newton steps.
 */
#include "core/calibration.h"

#include <cmath>
#include <cstddef>

namespace korvel {

double calibrated_force(const Calibration& cal, double x) {
  double F = 0;
  for (std::size_t i = cal.c.size(); i-- > 0;) F = F * x + cal.c[i];
  return F;
}

double centred_reading(const Calibration& cal, double x) { return (x - cal.centro) / cal.escala; }

namespace {

// dF/dz of sum a[k] z^k.
double slope_at(const std::vector<double>& a, double z) {
  double d = 0;
  for (std::size_t k = a.size(); k-- > 1;) d = d * z + static_cast<double>(k) * a[k];
  return d;
}

}  // namespace

bool monotonic(const std::vector<double>& a) {
  if (a.size() < 2) return false;
  double lo = std::fmin(slope_at(a, -1), slope_at(a, 1));
  double hi = std::fmax(slope_at(a, -1), slope_at(a, 1));
  if (a.size() == 4 && a[3] != 0) {  // the slope of a cubic turns at -a2 / (3 a3)
    // With a = {0, 1, 3, 2} the slope is 1 at z = -1 and 13 at z = 1, yet -0.5 at the turn z =
    // -0.5, so the ends alone would mislead.
    const double turn = -a[2] / (3 * a[3]);
    if (turn > -1 && turn < 1) {
      lo = std::fmin(lo, slope_at(a, turn));
      hi = std::fmax(hi, slope_at(a, turn));
    }
  }
  // fmin and fmax drop a NaN argument, so lo and hi can look sound while a coefficient is NaN.
  for (double v : a)
    if (!std::isfinite(v)) return false;
  return lo > 0 || hi < 0;
}

double centred_reading_of_force(const Calibration& cal, double F) {
  const std::vector<double>& a = cal.a;
  if (a.size() < 2) return NAN;
  const double line = (F - a[0]) / a[1];
  double z = line;
  constexpr int kMostSteps = 50;
  for (int step = 0; step < kMostSteps; ++step) {
    double p = 0, dp = 0;
    for (std::size_t k = a.size(); k-- > 0;) {
      // dp needs p as it was before this step, so it is updated first.
      dp = dp * z + p;
      p = p * z + a[k];
    }
    const double dz = (p - F) / dp;
    if (!std::isfinite(dz)) break;
    z -= dz;
    if (!(std::fabs(dz) > 1e-15 * (1 + std::fabs(z)))) break;
  }
  return std::isfinite(z) ? z : line;
}

}  // namespace korvel
