/*
 * Computes thrust from a chamber pressure in two stages. The first gets gas properties, optimum
 * Mach number and throat mass flow, or recalls them from the memo when the inputs match. The
 * second picks an exit condition by Mach number, mode and expansion case, and exit_at turns it
 * into velocity, exit pressure and thrust. The second stage relies on the mdot and Xc the first
 * leaves in the state.
 */
#include "model/thrust_model.h"

#include <cmath>

#include "model/correlations.h"
#include "model/nozzle.h"
#include "numeric/correctly_rounded.h"

namespace korvel {

ExitMach exit_mach_number(double Mopt, double Ds, double Dg, double De, double Gamma, double tol,
                          const Cancel* cancel) {
  const double Ef = (De / Dg) * (De / Dg);
  ExitMach exit;
  // The optimum Mach number scaled by the actual over the optimum area ratio: Mopt = 3, De/Dg = 2
  // and Ds/Dg = 2.5 give 3 * 4 / 6.25 = 1.92.
  exit.start = Mopt * Ef / ((Ds / Dg) * (Ds / Dg));
  const double a = (Gamma - 1) / 2;
  const double b = 2 / (Gamma + 1);
  const double h = (Gamma + 1) / 2;
  const double k = (Gamma + 1) / (2 * (Gamma - 1));
  double Me = exit.start;
  while (exit.iterations < 10000) {
    ++exit.iterations;
    const double Q = 1 + a * (Me * Me);
    const double W = cr_pow(b * Q, k);
    const double f = W / Me - Ef;
    // The derivative of W / Me: W changes with Me at the rate h * Me * W / Q, and the quotient
    // rule gives the two terms.
    const double df = h * W / Q - W / (Me * Me);
    const double delta = f / df;
    Me = Me - delta;
    // Tested after Me has moved, so the returned value includes the last step.
    if (std::fabs(delta) < tol) break;
    if (cancel != nullptr && cancel->requested()) break;
  }
  exit.Me = Me;
  return exit;
}

namespace {

// What one evaluation knows besides the state: the pressure and the condensed fraction at it.
struct Point {
  const Inputs& in;
  double Ag;
  double P;
  double Xc;
  const Cancel* cancel;
  ThrustMemo* memo;  // counts the Newton's iterations, when given
};

void exit_at(const Point& at, double M, double pe, ThrustState& s) {
  s.V = ideal_gas_velocity(M, s.Gamma, s.R, s.T0) * (1 - at.Xc);
  s.pe = pe;
  s.F_calc = s.mdot * s.V + (s.pe - at.in.pa) * at.Ag;
}

void throat_exit(const Point& at, ThrustState& s) {
  // At Mach 1 with Gamma = 1.5 the exit pressure is 1.25^-3 = 0.512 of P.
  exit_at(at, 1.0, at.P * pressure_ratio(1.0, s.Gamma), s);
}

// With the exit pressure equal to pa the pressure term vanishes and only mdot * V remains.
void optimum_exit(const Point& at, ThrustState& s) { exit_at(at, s.Mopt, at.in.pa, s); }

void fixed_diameter_exit(const Point& at, ThrustState& s) {
  const double Dg = at.in.Dg;
  s.Ee = area_ratio(s.Mopt, s.Gamma);
  s.Ds = std::sqrt(Dg * Dg * s.Ee);
  // An exit at least as wide as the optimum diameter is treated as optimum expansion, so the
  // Newton runs only for a narrower one.
  if (at.in.De >= s.Ds) {
    optimum_exit(at, s);
  } else if (s.Ds > at.in.De) {
    const ExitMach exit =
        exit_mach_number(s.Mopt, s.Ds, Dg, at.in.De, s.Gamma, at.in.tol, at.cancel);
    s.Me = exit.Me;
    if (at.memo != nullptr) at.memo->exit_iterations += exit.iterations;
    exit_at(at, s.Me, at.P * pressure_ratio(s.Me, s.Gamma), s);
  } else {
    throat_exit(at, s);  // Ds (or De) not a number
  }
}

}  // namespace

namespace {

bool same_flow(const Inputs& in, double Ag, double P, const ThrustMemo& memo) {
  // A fresh memo holds a NaN pressure, which equals nothing, so its first use always evaluates.
  return P == memo.P && in.pa == memo.pa && Ag == memo.Ag && in.propellant == memo.propellant;
}

// The properties at P and the mass flow through the throat, the same in every mode and case.
void throat_flow(const Inputs& in, double Ag, double P, ThrustState& s) {
  const Properties y = product_properties(in.propellant, Log10P(P));
  s.Gamma = y.Gamma;
  s.T0 = y.T0;
  s.R = y.R;
  s.Mopt = mach_number(P, in.pa, s.Gamma);
  if (std::isnan(s.Mopt)) return;  // Xc and mdot keep their values
  s.Xc = y.Xc;
  const double M = s.Mopt <= 1 ? s.Mopt : 1.0;  // subsonic exit at Mopt, or a choked throat
  s.mdot = ideal_mass_flow(M, Ag, P, s.Gamma, s.R, s.T0) * (1 + s.Xc);
}

void remember(const Inputs& in, double Ag, double P, const ThrustState& s, ThrustMemo& memo) {
  // The whole memo is replaced, so the running iteration count has to be passed through or the
  // solve would lose its measure of work.
  memo = ThrustMemo{P,      in.pa, Ag,     in.propellant,       s.Gamma, s.T0, s.R,
                    s.Mopt, s.Xc,  s.mdot, memo.exit_iterations};
}

void recall(const ThrustMemo& memo, ThrustState& s) {
  s.Gamma = memo.Gamma;
  s.T0 = memo.T0;
  s.R = memo.R;
  s.Mopt = memo.Mopt;
  // Stops where throat_flow does, so a recalled evaluation leaves the same state as a computed
  // one.
  if (std::isnan(s.Mopt)) return;
  s.Xc = memo.Xc;
  s.mdot = memo.mdot;
}

}  // namespace

void thrust_model(const Inputs& in, double Ag, double P, ThrustMode mode, ThrustState& s,
                  ThrustMemo* memo, const Cancel* cancel) {
  if (memo != nullptr && same_flow(in, Ag, P, *memo)) {
    recall(*memo, s);
  } else {
    throat_flow(in, Ag, P, s);
    if (memo != nullptr) remember(in, Ag, P, s, *memo);
  }
  // V, pe and F_calc keep the values of the evaluation before.
  if (std::isnan(s.Mopt)) return;
  const Point at{in, Ag, P, s.Xc, cancel, memo};
  if (s.Mopt <= 1) {
    // An unchoked flow leaves at ambient pressure, so there is no pressure thrust, whatever the
    // mode or expansion case.
    s.V = ideal_gas_velocity(s.Mopt, s.Gamma, s.R, s.T0) * (1 - at.Xc);
    s.pe = in.pa;
    s.F_calc = s.mdot * s.V;
    return;
  }
  if (mode == ThrustMode::trial && in.expansao == 1) {
    optimum_exit(at, s);
  } else if (mode == ThrustMode::trial && in.expansao == 2) {
    fixed_diameter_exit(at, s);
  } else {
    throat_exit(at, s);  // mode start, expansao 0, and any other expansao
  }
}

}  // namespace korvel
