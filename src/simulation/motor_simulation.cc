/*
 * Marches a motor design through its burn in fixed steps and collects the curves and totals.
 * simulate_design holds the state: each grain's regression and burning flag, the throat and the
 * pressure. In a step the last pressure sets the burn rate, the receded grains give Kn, Kn gives
 * the new pressure through the propellant's tabs, and NozzleFlow turns that into thrust. The
 * throat is changed last, so its new size is first felt in the next step's Kn.
 */
#include "simulation/motor_simulation.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/errors.h"
#include "numeric/correctly_rounded.h"
#include "simulation/grain_regression.h"

namespace korvel {

namespace {

constexpr double kGasConstant = 8314.462618;  // J/(kmol K)
constexpr double kDegree = 3.14159265358979323846 / 180;

// The tabs must not be empty, since the first is read before the loop.
const PropellantTab* lowest(const DesignPropellant& p) {
  const PropellantTab* low = &p.tabs.front();
  for (const PropellantTab& t : p.tabs)
    if (t.p_min < low->p_min) low = &t;
  return low;
}

const PropellantTab* highest(const DesignPropellant& p) {
  const PropellantTab* high = &p.tabs.front();
  for (const PropellantTab& t : p.tabs)
    if (t.p_max > high->p_max) high = &t;
  return high;
}

double distance_outside(const PropellantTab& t, double P) {
  if (P < t.p_min) return t.p_min - P;
  if (P > t.p_max) return P - t.p_max;
  return 0;
}

// The tab whose range holds P, or the nearest range.
const PropellantTab& tab_holding(const DesignPropellant& p, double P) {
  const PropellantTab* best = &p.tabs.front();
  double best_distance = distance_outside(*best, P);
  for (const PropellantTab& t : p.tabs) {
    const double d = distance_outside(t, P);
    // Strictly nearer, so a pressure on the border of two ranges goes to the tab listed first.
    if (d < best_distance) {
      best = &t;
      best_distance = d;
    }
  }
  return *best;
}

double tab_pressure(const PropellantTab& t, double density, double Kn) {
  // Without burning area there is no gas, so the pressure is 0 and no power is taken.
  if (!(Kn > 0)) return 0;
  // The exponent grows fast as n nears 1: with n = 0.5 a doubled Kn gives four times the pressure.
  return cr_pow(Kn * density * t.a * tab_cstar(t), 1 / (1 - t.n));
}

// The area ratio of the Mach number m.
double area_ratio(double k, double m) {
  return cr_pow(2 / (k + 1) * (1 + (k - 1) / 2 * m * m), (k + 1) / (2 * (k - 1))) / m;
}

double exit_mach_bisected(double k, double eps) {
  double lo = 1, hi = 2;
  while (area_ratio(k, hi) < eps && hi < 1e6) hi *= 2;
  // The root stays between lo and hi because the area ratio rises with the Mach number above 1.
  // The loop stops at a relative width of 1e-12, or after 200 halvings.
  for (int i = 0; i < 200 && hi - lo > 1e-12 * hi; ++i) {
    const double mid = (lo + hi) / 2;
    if (area_ratio(k, mid) < eps) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return (lo + hi) / 2;
}

// The Mach number of the exit of a nozzle of area ratio eps (supersonic branch): Newton's
// method from a near guess (the last throat's; the ratio's slope is A (M^2 - 1) / (M (1 +
// (k - 1) M^2 / 2))), bisection without one or when it strays.
double exit_mach(double k, double eps, double guess) {
  // A nozzle that does not widen stays at Mach 1; a NaN ratio ends here too.
  if (!(eps > 1)) return 1;
  if (guess > 1) {
    double m = guess;
    for (int i = 0; i < 8; ++i) {
      const double a = area_ratio(k, m);
      // The ratio's slope is zero at Mach 1, where this division would fail, so m has to stay
      // above 1.
      const double next = m - (a - eps) * m * (1 + (k - 1) / 2 * m * m) / (a * (m * m - 1));
      // A step to Mach 1 or below, or to NaN, has left the supersonic branch; bisection takes
      // over.
      if (!(next > 1)) break;
      if (std::fabs(next - m) <= 1e-13 * m) return next;
      m = next;
    }
  }
  return exit_mach_bisected(k, eps);
}

// The ideal thrust coefficient and its losses, for one gas and one throat; the exit's pressure
// ratio is found once for each.
class NozzleFlow {
 public:
  explicit NozzleFlow(const DesignNozzle& n) : nozzle_(n) {
    loss_div_ = (1 + std::cos(n.div_angle * kDegree)) / 2;
  }

  double thrust_coefficient(double k, double throat, double Pc, double Pa) {
    const double eps = (nozzle_.exit * nozzle_.exit) / (throat * throat);
    // Everything that depends only on the gas and the area ratio is kept between calls, so with a
    // constant throat and tab only the pressure term below is worked out again.
    if (k != k_ || eps != eps_) {
      // The last throat's Mach number is a near guess for the same gas.
      mach_ = exit_mach(k, eps, k == k_ ? mach_ : 0);
      const double m = mach_;
      // Set only after the guess above has compared k with the previous gas.
      k_ = k;
      eps_ = eps;
      exit_ratio_ = cr_pow(1 + (k - 1) / 2 * m * m, -k / (k - 1));
      momentum_ = std::sqrt(2 * k * k / (k - 1) * cr_pow(2 / (k + 1), (k + 1) / (k - 1)) *
                            (1 - cr_pow(exit_ratio_, (k - 1) / k)));
      const double aspect = nozzle_.throat_length / throat;
      // A throat length of 0.2 diameters gives 0.99 - 0.00666 = 0.98334; beyond 0.45 the factor is
      // a flat 0.95.
      loss_throat_ = aspect > 0.45 ? 0.95 : 0.99 - 0.0333 * aspect;
    }
    if (!(Pc > 0)) return 0;
    // The second term is the exit's pressure against the ambient one, and is negative when the gas
    // leaves below ambient pressure.
    const double ideal = momentum_ + (exit_ratio_ * Pc - Pa) / Pc * eps;
    constexpr double kSkin = 0.99;
    // Skin friction acts on the ideal coefficient's distance from 1: 1.5 becomes 1.485 + 0.01 =
    // 1.495.
    return loss_div_ * loss_throat_ * nozzle_.efficiency * (kSkin * ideal + (1 - kSkin));
  }

 private:
  // A reference, not a copy: the nozzle must outlive this object.
  const DesignNozzle& nozzle_;
  double loss_div_ = 1;
  // No area ratio is negative, so the first call is sure to fill the kept values.
  double k_ = -1, eps_ = -1;
  double exit_ratio_ = 0, momentum_ = 0, loss_throat_ = 1;
  double mach_ = 0;  // the exit's Mach number for k_ and eps_
};

double design_kn(const MotorDesign& d, const std::vector<double>& reg,
                 const std::vector<char>& burning, double throat) {
  double area = 0;
  for (std::size_t i = 0; i < d.grains.size(); ++i)
    if (burning[i]) area += grain_at(d.grains[i], reg[i]).area;
  return area / (kQuarterPi * throat * throat);
}

}  // namespace

double tab_cstar(const PropellantTab& t) {
  const double k = t.k;
  return std::sqrt(kGasConstant / t.M * t.T / k) / cr_pow(2 / (k + 1), (k + 1) / (2 * (k - 1)));
}

// Pressure and tab depend on each other, so each tab's law is tried and its result accepted if it
// falls in that tab's own range. Beyond the outermost ranges the lowest or highest tab's law is
// carried on.
double design_pressure(const DesignPropellant& p, double Kn) {
  const PropellantTab* low = lowest(p);
  const PropellantTab* high = highest(p);
  const PropellantTab* nearest = nullptr;
  double nearest_distance = 0, nearest_pressure = 0;
  for (const PropellantTab& t : p.tabs) {
    const double P = tab_pressure(t, p.density, Kn);
    if (P >= t.p_min && P <= t.p_max) return P;
    if (&t == low && P < t.p_min) return P;
    if (&t == high && P > t.p_max) return P;
    const double d = distance_outside(t, P);
    // For when no result fits, as with a gap between ranges: the one that misses its own tab's
    // range by the least is kept, the earlier tab on a tie.
    if (nearest == nullptr || d < nearest_distance) {
      nearest = &t;
      nearest_distance = d;
      nearest_pressure = P;
    }
  }
  return nearest_pressure;
}

double design_burn_rate(const DesignPropellant& p, double P) {
  if (!(P > 0)) return 0;
  const PropellantTab& t = tab_holding(p, P);
  return t.a * cr_pow(P, t.n);
}

DesignSimulation simulate_design(const MotorDesign& d, const SimulationSpan& span) {
  DesignSimulation s;
  const std::size_t grains = d.grains.size();
  const double density = d.propellant.density;
  const double dt = d.config.timestep;
  std::vector<double> reg(grains, span.regressed);
  std::vector<char> burning(grains, 1);
  double throat = d.nozzle.throat;
  NozzleFlow flow(d.nozzle);
  double mass = 0;
  for (std::size_t i = 0; i < grains; ++i) mass += grain_at(d.grains[i], reg[i]).volume * density;
  s.M = mass;
  // A grain that starts at or under the burnout web never burns, yet its propellant is in M and in
  // the sliver.
  for (std::size_t i = 0; i < grains; ++i)
    burning[i] = grain_at(d.grains[i], reg[i]).web > d.config.burnout_web;
  double Kn = design_kn(d, reg, burning, throat);
  double P = design_pressure(d.propellant, Kn);
  double F = 0, t = 0;
  s.Pmax = std::max(s.Pmax, P);
  long steps = 0, kept = -1;
  const auto keep = [&] {
    s.t.push_back(t);
    s.F.push_back(F);
    s.P.push_back(P);
    s.Kn.push_back(Kn);
    s.mass.push_back(mass);
    s.burning.push_back(static_cast<int>(std::count(burning.begin(), burning.end(), 1)));
    // Remembers the last step recorded, so that the end of the run does not record it twice.
    kept = steps;
  };
  keep();
  const double thrust_floor = d.config.burnout_thrust / 100;
  // At least 1, as the step number is divided by it below.
  const long every = std::max(1L, span.every);
  for (;;) {
    const bool any = std::find(burning.begin(), burning.end(), 1) != burning.end();
    if (!any) break;
    // Thrust is still 0 at ignition, so the test waits for the first step. With a threshold of 10
    // and a peak of 500 N the burn ends at 50 N or less; with a threshold of 0 it ends once the
    // thrust is 0.
    if (steps > 0 && !(F > thrust_floor * s.Fmax)) break;
    if (span.steps > 0 && steps == span.steps) break;
    if (++steps > kMostSimulationSteps)
      throw CaseError("ERRO: a simulacao do projeto passou de 10 milhoes de passos");
    const double r = design_burn_rate(d.propellant, P);
    mass = 0;
    for (std::size_t i = 0; i < grains; ++i) {
      if (burning[i]) {
        const double web_before = grain_at(d.grains[i], reg[i]).web;
        reg[i] += r * dt;
        const double web_after = grain_at(d.grains[i], reg[i]).web;
        burning[i] = web_after > d.config.burnout_web;
        if (!burning[i] && web_before > web_after) {
          // The share of the step before the threshold was met, taking the web as shrinking
          // evenly: from 3 mm to 0.5 mm with a threshold of 1 mm it is 2 / 2.5 = 0.8, so in step
          // 11 the grain goes out at 10.8 dt.
          const double part = (web_before - d.config.burnout_web) / (web_before - web_after);
          s.t_out = std::max(s.t_out, (static_cast<double>(steps - 1) + part) * dt);
        }
      }
      // Grains that have stopped are added as well: their slivers remain in the motor.
      mass += grain_at(d.grains[i], reg[i]).volume * density;
    }
    // The throat wears by the pressure this step burnt at, not by the one found next.
    const double P_before = P;
    Kn = design_kn(d, reg, burning, throat);
    P = design_pressure(d.propellant, Kn);
    const PropellantTab& tab = tab_holding(d.propellant, P);
    F = std::max(0.0, flow.thrust_coefficient(tab.k, throat, P, d.config.ambient) * kQuarterPi *
                          throat * throat * P);
    t = static_cast<double>(steps) * dt;
    s.It += F * dt;
    s.Fmax = std::max(s.Fmax, F);
    s.Pmax = std::max(s.Pmax, P);
    if (steps % every == 0 || !std::isfinite(P)) keep();
    if (d.nozzle.erosion > 0 || d.nozzle.slag > 0) {
      const double slag = P_before > 0 ? d.nozzle.slag / P_before : 0;
      // The floor of 1e-6 keeps slag from closing the throat, whose square divides the area in Kn.
      throat = std::max(throat + dt * 2 * (d.nozzle.erosion * P_before - slag), 1e-6);
    }
  }
  if (kept != steps) keep();
  s.sliver = mass;
  s.tq = s.t.back();
  // Grains still burning mean that the thrust threshold or the step limit ended the run.
  if (std::find(burning.begin(), burning.end(), 1) != burning.end()) s.t_out = s.tq;
  s.Isp = s.M > 0 ? s.It / (s.M * kGo) : 0;
  s.Fmed = s.tq > 0 ? s.It / s.tq : 0;
  double sum = 0;
  for (double p : s.P) sum += p;
  // The ignition point is always recorded, so the count is at least 1.
  s.Pmed = sum / static_cast<double>(s.P.size());
  return s;
}

}  // namespace korvel
