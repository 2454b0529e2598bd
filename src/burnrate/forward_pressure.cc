#include "burnrate/forward_pressure.h"

#include <cmath>

#include "burnrate/burn_rate.h"
#include "numeric/correctly_rounded.h"

namespace korvel {

std::vector<double> forward_pressure(const Grain& grain, const ForwardLaw& law, double s0,
                                     double dt, std::size_t count, double pa) {
  const double web = grain_web(grain);
  const double exponent = 1 / (1 - law.n);
  const double h = dt / kForwardSubsteps;
  const auto pressure = [&](double s) {
    if (!(s < web)) return pa;
    const double Kn = burning_area(grain, s) / law.At;
    return std::fmax(pa, cr_pow(Kn * grain.rho * law.a_SI * law.cstar, exponent));
  };
  std::vector<double> P(count);
  double s = s0;
  for (std::size_t k = 0; k < count; ++k) {
    P[k] = pressure(s);
    if (k + 1 == count) break;
    for (int j = 0; j < kForwardSubsteps && s < web; ++j) {
      const double p = pressure(s);
      if (!std::isfinite(p)) {
        s = NAN;
        break;
      }
      // The midpoint rule: the rate at the web half a step on.
      const double half = std::fmin(web, s + law.a_SI * cr_pow(p, law.n) * (h / 2));
      const double q = pressure(half);
      if (!std::isfinite(q)) {
        s = NAN;
        break;
      }
      s = std::fmin(web, s + law.a_SI * cr_pow(q, law.n) * h);
    }
    if (std::isnan(s)) {
      for (std::size_t j = k + 1; j < count; ++j) P[j] = HUGE_VAL;
      break;
    }
  }
  return P;
}

}  // namespace korvel
