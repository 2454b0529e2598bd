#pragma once
// Modelled thrust at a trial chamber stagnation pressure P for the expansion case expansao
// (0 throat exit, 1 optimum expansion to pa, 2 fixed exit diameter De). Reads: propellant, pa,
// Dg, De, expansao, tol, Ag. Writes: the ThrustState (Gamma, T0, R, Mopt, mdot, V, pe, F_calc;
// Ee, Ds, Me in the fixed-diameter case).

#include <cstdint>

#include "run/run.h"

// start: the first evaluation of a sample, always with the throat relations; trial: the selected
// expansion case.
enum class ThrustMode { start, trial };

// Every evaluation renews Gamma, T0, R and Mopt. When Mopt is NaN (P below pa) nothing else is
// renewed. Mopt <= 1: unchoked throat exit at Mopt, pe = pa. Mopt > 1: choked throat, then the
// exit of the mode and case; an expansao outside 0..2 and a NaN Ds use the throat exit, like
// mode start. F_calc = mdot*V + (pe - pa)*Ag, the pressure thrust always on the throat area.
void thrust_model(const Inputs& in, double Ag, double P, ThrustMode mode, ThrustState& state);

// Newton's method on area_ratio(Me, Gamma) = Ef, Ef = (De/Dg)^2, started from Mopt*Ef/(Ds/Dg)^2.
// Stops when the step is below tol (strictly) or after 10000 iterations, with the last Me; no
// bracketing, so it may end on the subsonic branch.
struct ExitMach {
  double start = 0;        // the start value
  double Me = 0;           // exit Mach number
  int32_t iterations = 0;  // iterations done
};
ExitMach exit_mach_number(double Mopt, double Ds, double Dg, double De, double Gamma, double tol);
