#include "thermo/rocket.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "thermo/thermo_math.h"

namespace korvel {

namespace {

using thermo_math::exp;
using thermo_math::ln;

[[noreturn]] void fail(const std::string& why) { throw CaseError("ERRO: equilibrio: " + why); }

// The state at pressure p on the chamber's isentrope; "" or why it cannot be had (frozen).
std::string expand(const ProductSystem& sys, const EquilibriumState& chamber, double p,
                   const EquilibriumState& near, bool frozen, EquilibriumState& out) {
  if (frozen) return frozen_sp(sys, p, chamber.s, chamber, out);
  out = equilibrium_sp(sys, p, chamber.s, near);
  return "";
}

// The supersonic Mach number of an ideal gas of exponent g at the area ratio eps.
double ideal_mach(double g, double eps) {
  const auto area = [g](double m) {
    const double e = (g + 1) / (2 * (g - 1));
    return exp(e * ln((2 + (g - 1) * m * m) / (g + 1))) / m;
  };
  double lo = 1, hi = 2;
  while (area(hi) < eps && hi < 1e4) hi *= 2;
  for (int i = 0; i < 200 && hi - lo > 1e-12 * hi; ++i) {
    const double mid = (lo + hi) / 2;
    (area(mid) < eps ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

double RocketResult::cf(double pa) const {
  return cf_vacuum - pa * exit.area_ratio / chamber.state.p;
}

double RocketResult::isp(double pa) const {
  return isp_vacuum - pa * exit.area_ratio * cstar / chamber.state.p;
}

namespace {

// The gas's velocity at a state of the expansion, from the chamber's enthalpy h0 [m/s].
double velocity_at(double h0, const EquilibriumState& s) {
  return std::sqrt(std::max(0.0, 2 * (h0 - s.h)));
}

// The throat, where u = a, by Newton on ln(pc/p), into t; the reason when the expansion stops
// before it ("" when found).
std::string find_throat(const ProductSystem& sys, const EquilibriumState& c, double pc, bool frozen,
                        EquilibriumState& t) {
  const double h0 = c.h;
  const double g0 = frozen ? c.gamma_frozen : c.gamma_s;
  double x = g0 / (g0 - 1) * ln((g0 + 1) / 2);
  for (int it = 0;; ++it) {
    if (it > 40) fail("a garganta nao convergiu");
    const std::string why = expand(sys, c, pc / exp(x), it == 0 ? c : t, frozen, t);
    if (!why.empty()) return why;
    const double u2 = 2 * (h0 - t.h);
    const double a = t.sound_speed(frozen);
    const double g = frozen ? t.gamma_frozen : t.gamma_s;
    const double step = (u2 - a * a) / ((g + 1) * t.n * kGasConstant * t.t);
    x -= step;
    if (!std::isfinite(x) || x <= 0) fail("a garganta nao convergiu");
    if (std::fabs(u2 - a * a) <= 0.4e-4 * a * a && std::fabs(step) < 1e-6) return "";
  }
}

// The exit at the area ratio eps (> 1), by Newton on ln(pc/p) from the ideal gas's Mach, into
// e; flux is the throat's mass flux [kg/(s m2)]. The reason when the expansion stops before it.
std::string exit_at_area(const ProductSystem& sys, const EquilibriumState& c, double pc,
                         const EquilibriumState& t, double flux, double eps, bool frozen,
                         EquilibriumState& e) {
  const double x_throat = ln(pc / t.p);
  const double g = frozen ? t.gamma_frozen : t.gamma_s;
  const double m = ideal_mach(g, eps);
  double xe = x_throat + g / (g - 1) * ln((1 + (g - 1) / 2 * m * m) / (1 + (g - 1) / 2));
  const double target = ln(eps);
  for (int it = 0;; ++it) {
    if (it > 40) fail("a saida do bocal nao convergiu");
    const std::string why = expand(sys, c, pc / exp(xe), it == 0 ? t : e, frozen, e);
    if (!why.empty()) return why;
    const double u = velocity_at(c.h, e);
    const double a = e.sound_speed(frozen);
    const double ge = frozen ? e.gamma_frozen : e.gamma_s;
    const double have = ln(flux / (e.density() * u));
    if (std::fabs(have - target) < 4e-9) return "";
    double step = ge * u * u / (u * u - a * a) * (target - have);
    if (!std::isfinite(step)) fail("a saida do bocal nao convergiu");
    step = std::clamp(step, -0.5 * (xe - x_throat), 2.0);
    xe += step;
  }
}

}  // namespace

RocketResult ideal_rocket(const ProductSystem& sys, double pc, const NozzleExit& nozzle,
                          bool frozen) {
  if (!(pc > 0) || !std::isfinite(pc)) fail("pressao da camara nao positiva");
  if (!(nozzle.value > 0) || !std::isfinite(nozzle.value)) fail("saida do bocal nao positiva");
  if (!nozzle.by_pressure && nozzle.value < 1) fail("razao de expansao menor que 1");
  RocketResult r;
  r.frozen = frozen;
  r.chamber.state = equilibrium_hp(sys, pc, sys.enthalpy);
  r.chamber.computed = true;
  r.chamber.area_ratio = HUGE_VAL;
  const EquilibriumState& c = r.chamber.state;
  EquilibriumState t;
  if (const std::string why = find_throat(sys, c, pc, frozen, t); !why.empty()) {
    r.throat.why_not = why;
    r.exit.why_not = why;
    return r;
  }
  r.throat.computed = true;
  r.throat.state = t;
  r.throat.velocity = velocity_at(c.h, t);
  r.throat.area_ratio = 1;
  const double flux = t.density() * r.throat.velocity;  // kg/(s m2) at the throat
  r.cstar = pc / flux;
  EquilibriumState e;
  std::string why;
  if (nozzle.by_pressure) {
    if (nozzle.value >= t.p) fail("pressao de saida igual ou acima da pressao na garganta");
    why = expand(sys, c, nozzle.value, t, frozen, e);
  } else if (nozzle.value == 1) {
    e = t;
  } else {
    why = exit_at_area(sys, c, pc, t, flux, nozzle.value, frozen, e);
  }
  if (!why.empty()) {
    r.exit.why_not = why;
    return r;
  }
  r.exit.computed = true;
  r.exit.state = e;
  r.exit.velocity = velocity_at(c.h, e);
  r.exit.area_ratio = flux / (e.density() * r.exit.velocity);
  r.isp_vacuum = r.exit.velocity + e.p * r.exit.area_ratio / flux;
  r.cf_vacuum = r.isp_vacuum / r.cstar;
  return r;
}

}  // namespace korvel
