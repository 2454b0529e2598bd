#pragma once
// Modelled thrust at a trial chamber stagnation pressure P for the expansion case expansao
// (0 throat exit, 1 optimum expansion to pa, 2 fixed exit diameter De). Reads: propellant, pa,
// Dg, De, expansao, tol, Ag. Writes: the ThrustState (Gamma, T0, R, Mopt, mdot, V, pe, F_calc;
// Ee, Ds, Me in the fixed-diameter case).

#include <atomic>
#include <cstdint>
#include <limits>

#include "core/run.h"

namespace korvel {

// The throat flow of the latest evaluation and what it was evaluated for. Gamma, T0, R, Mopt, Xc
// and mdot depend on nothing else, so an evaluation with the same P, pa, Ag and propellant takes
// them from here. The solve keeps one: the start of a sample evaluates again the pressure of the
// last trial of the sample before.
struct ThrustMemo {
  double P = std::numeric_limits<double>::quiet_NaN();  // trial pressure [Pa]; NaN: nothing kept
  double pa = 0;                                        // ambient pressure [Pa]
  double Ag = 0;                                        // throat area [m2]
  int32_t propellant = 0;
  double Gamma = 0, T0 = 0, R = 0, Mopt = 0, Xc = 0, mdot = 0;
  // The exit-Mach Newton iterations of every evaluation made with this memo: the work of the
  // trials, which the solve weighs to choose one thread or two (a count, so the same on one
  // thread or two and under any load).
  int64_t exit_iterations = 0;
};

// A request to cut an evaluation short, for a solve on another thread whose work has become
// useless: the Newton of the fixed-diameter case checks it at every iteration. An evaluation cut
// short leaves values that are to be thrown away.
struct Cancel {
  const std::atomic<uint64_t>* word = nullptr;  // nullptr: never requested
  uint64_t seen = 0;                            // requested once word holds anything else
  bool requested() const {
    return word != nullptr && word->load(std::memory_order_relaxed) != seen;
  }
};

// start: the first evaluation of a sample, always with the throat relations; trial: the selected
// expansion case.
enum class ThrustMode { start, trial };

// Every evaluation renews Gamma, T0, R and Mopt. When Mopt is NaN (P below pa) nothing else is
// renewed. Mopt <= 1: unchoked throat exit at Mopt, pe = pa. Mopt > 1: choked throat, then the
// exit of the mode and case; an expansao outside 0..2 and a NaN Ds use the throat exit, like
// mode start. F_calc = mdot*V + (pe - pa)*Ag, the pressure thrust always on the throat area.
// memo, when given, is consulted and renewed; cancel, when given, may cut the evaluation short.
void thrust_model(const Inputs& in, double Ag, double P, ThrustMode mode, ThrustState& state,
                  ThrustMemo* memo = nullptr, const Cancel* cancel = nullptr);

// Newton's method on area_ratio(Me, Gamma) = Ef, Ef = (De/Dg)^2, started from Mopt*Ef/(Ds/Dg)^2.
// Stops when the step is below tol (strictly) or after 10000 iterations, with the last Me; no
// bracketing, so it may end on the subsonic branch. A cancel requested ends it at once.
struct ExitMach {
  double start = 0;        // the start value
  double Me = 0;           // exit Mach number
  int32_t iterations = 0;  // iterations done
};
ExitMach exit_mach_number(double Mopt, double Ds, double Dg, double De, double Gamma, double tol,
                          const Cancel* cancel = nullptr);

}  // namespace korvel
