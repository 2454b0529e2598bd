#include "burnrate/forward_pressure.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "input/motor_design.h"
#include "numeric/correctly_rounded.h"
#include "simulation/motor_simulation.h"

namespace korvel {

namespace {

constexpr long kMostForwardSteps = 1'000'000;

// A gas of c* cstar: the design holds T, M and k, and c* = sqrt(R T / (M k)) / Gamma(k); k is
// what the thrust would need, which the forward check does not look at.
PropellantTab law_tab(const ForwardLaw& law) {
  PropellantTab tab;
  tab.p_min = 0;
  tab.p_max = HUGE_VAL;
  tab.a = law.a_SI;
  tab.n = law.n;
  tab.k = 1.2;
  tab.M = 1;
  tab.T = 1;
  // tab_cstar is proportional to sqrt(T): scaled from that of T = 1 K.
  const double unit = tab_cstar(tab);
  tab.T = (law.cstar / unit) * (law.cstar / unit);
  return tab;
}

// The firing as a design: its segments, a throat of area At that neither erodes nor clogs, no
// losses, no ambient (the thrust is positive while there is pressure, so only the grain's end
// stops the burn) and no burnout threshold (a segment burns out as its web does).
MotorDesign forward_design(const Grain& grain, const ForwardLaw& law, double step) {
  MotorDesign d;
  d.grains = bates_design_grains(grain);
  d.nozzle.throat = std::sqrt(law.At / kQuarterPi);
  d.nozzle.exit = d.nozzle.throat;
  d.nozzle.div_angle = 0;
  d.propellant.density = grain.rho;
  d.propellant.tabs = {law_tab(law)};
  d.config.ambient = 0;
  d.config.timestep = step;
  d.config.burnout_web = 0;
  d.config.burnout_thrust = 0;
  return d;
}

}  // namespace

std::vector<double> forward_pressure(const Grain& grain, const ForwardLaw& law, double s0,
                                     double dt, std::size_t count, double pa) {
  std::vector<double> P(count, pa);
  if (count == 0) return P;
  const long intervals = static_cast<long>(count - 1);
  if (intervals > kMostForwardSteps) {
    // A record so long that even one step per sample would pass the steps' bound: steps of
    // several samples, each sample's pressure taken between the steps on either side of it.
    const long stride = (intervals + kMostForwardSteps - 1) / kMostForwardSteps;
    const MotorDesign design = forward_design(grain, law, dt * static_cast<double>(stride));
    const DesignSimulation s = simulate_design(design, {s0, intervals / stride + 1, 1});
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t j = k / static_cast<std::size_t>(stride);
      if (j >= s.P.size()) break;
      if (!std::isfinite(s.P[j]) || (j + 1 < s.P.size() && !std::isfinite(s.P[j + 1]))) {
        std::fill(P.begin() + static_cast<std::ptrdiff_t>(k), P.end(), HUGE_VAL);
        break;
      }
      const double part =
          static_cast<double>(k % static_cast<std::size_t>(stride)) / static_cast<double>(stride);
      const double next = j + 1 < s.P.size() ? s.P[j + 1] : s.P[j];
      P[k] = std::fmax(pa, s.P[j] + part * (next - s.P[j]));
    }
    return P;
  }
  const long every = intervals > 0 ? std::clamp(kMostForwardSteps / intervals, 1L,
                                                static_cast<long>(kForwardSubsteps))
                                   : static_cast<long>(kForwardSubsteps);
  const MotorDesign design = forward_design(grain, law, dt / static_cast<double>(every));
  const DesignSimulation s = simulate_design(design, {s0, intervals * every, every});
  for (std::size_t k = 0; k < count && k < s.P.size(); ++k) {
    if (!std::isfinite(s.P[k])) {
      std::fill(P.begin() + static_cast<std::ptrdiff_t>(k), P.end(), HUGE_VAL);
      break;
    }
    P[k] = std::fmax(pa, s.P[k]);
  }
  return P;
}

}  // namespace korvel
