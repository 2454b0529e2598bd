#pragma once
// A burn-rate law run forward: the firing's grain, its throat and its c* as a motor design of one
// pressure range, r = a P^n, simulated quasi-steady by the design simulator (simulate_design):
// P = (Kn rho a c*)^(1/(1-n)) with Kn = Ab(s)/At, while the web grows by r dt. No filling or
// emptying of the chamber, no ignition: it tells whether a fitted law reproduces the pressure it
// was fitted to.

#include <cstddef>
#include <vector>

#include "input/grain_file.h"

namespace korvel {

struct ForwardLaw {
  double a_SI = 0;   // coefficient [m/s, P in Pa]
  double n = 0;      // exponent, below 1
  double cstar = 0;  // characteristic velocity [m/s]
  double At = 0;     // throat area [m2]
};

// The pressure [Pa] at samples 0 .. count-1, dt apart, from the web s0 at sample 0, in
// kForwardSubsteps simulation steps per interval: fewer for a record so long that they would
// pass a million steps, and past a million intervals steps of several samples, the samples
// between two steps taken on the straight line between them. Below pa, and once every segment
// is consumed, the pressure is pa. A pressure beyond the double range is +inf from there on.
inline constexpr int kForwardSubsteps = 10;
std::vector<double> forward_pressure(const Grain& grain, const ForwardLaw& law, double s0,
                                     double dt, std::size_t count, double pa);

}  // namespace korvel
