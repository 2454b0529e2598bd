#pragma once
// The quasi-steady simulation of a motor design, in fixed time steps: at each step every grain
// that still has web recedes by the burn rate of the last chamber pressure, the burning area
// over the throat's area gives Kn, and the chamber pressure is where the gas the propellant
// makes flows out of the throat, P = (Kn rho a c*)^(1/(1-n)), with the law of the pressure range
// (tab) that holds the pressure it gives. The thrust is Cf At P, the ideal Cf of the nozzle's
// expansion to the ambient pressure times its losses (divergence (1 + cos a)/2, throat length,
// skin friction 0.99, and the nozzle's efficiency). A grain whose web left falls under the
// burnout threshold stops burning, its sliver unburnt; the burn ends when every grain has or
// when the thrust falls under its threshold (a percentage of the peak). The throat opens by
// erosion and closes by slag as the design says.

#include <vector>

#include "input/motor_design.h"

namespace korvel {

struct DesignSimulation {
  std::vector<double> t;     // s, from ignition; t[0] = 0
  std::vector<double> F;     // N (0 at ignition)
  std::vector<double> P;     // chamber pressure, Pa (absolute)
  std::vector<double> Kn;    // burning area over throat area
  std::vector<double> mass;  // propellant left, kg
  std::vector<int> burning;  // grains still burning after the step
  double It = 0;             // total impulse, N s (each step's thrust times the step)
  double M = 0;              // propellant at ignition, kg
  double sliver = 0;         // propellant left unburnt at the end, kg
  double Isp = 0;            // It / (M g0), s
  double tq = 0;             // burn time, s: the time of the last step
  double t_out = 0;          // when the last grain's web reached the burnout threshold, between
                             // the steps (s), or tq when the thrust's threshold ended the burn
  double Fmax = 0;           // N
  double Fmed = 0;           // It / tq, N
  double Pmax = 0;           // Pa
  double Pmed = 0;           // mean of the steps' pressures, Pa
};

// The characteristic velocity of a tab's gas, m/s.
double tab_cstar(const PropellantTab& tab);

// The chamber pressure a burning area over throat area Kn holds, Pa.
double design_pressure(const DesignPropellant& p, double Kn);

// The burn rate at pressure P, m/s, from the tab that holds P (the nearest one outside them).
double design_burn_rate(const DesignPropellant& p, double P);

// Where a simulation starts, how long it runs and which steps its curves keep: from every
// grain's surfaces already receded by regressed [m] (the grain's state at t = 0), for at most
// steps steps (0: until the burn ends), keeping every k-th step in t, F, P, Kn, mass and burning
// (and a step whose pressure passes the double range, and the last step). It, Fmax, Pmax and the
// burnout count every step; Pmed is the mean of the steps kept.
struct SimulationSpan {
  double regressed = 0;
  long steps = 0;
  long every = 1;
};

inline constexpr long kMostSimulationSteps = 10'000'000;

// Throws CaseError when the simulation would take more than kMostSimulationSteps steps.
DesignSimulation simulate_design(const MotorDesign& design, const SimulationSpan& span = {});

}  // namespace korvel
