#pragma once
// The propellant set of the run's own formulation (case file `propellant` = 4): the chamber's
// products from the chemical equilibrium of entrada/korvel_formulacao.txt, tabulated over the
// pressure before the solve (thermo/ fills it) and read by the correlations. The products are
// one gas of molar mass 1/n, the condensed mass included: Gamma is the equilibrium's isentropic
// exponent, R = R_u n and Xc = 0 (so the nozzle's condensed-phase factors are 1). Set (or
// emptied) at the start of every run, before the solve; the solve's threads only read it.

#include <vector>

#include "model/correlations.h"

namespace korvel {

inline constexpr int32_t kEquilibriumPropellant = 4;

struct EquilibriumSet {
  double x_first = 0;  // log10 of the first pressure [Pa]
  double x_step = 0;   // between rows
  std::vector<Properties> rows;
};

// Holds the set for the run (an empty set: none).
void use_equilibrium_set(EquilibriumSet set);
bool equilibrium_set_loaded();

// The properties at x, linear in log10 P between rows, the end rows beyond them (a set must be
// held: without one the correlations give propellant 4 the zeros of any propellant outside 0..3).
Properties equilibrium_set_properties(Log10P x);

}  // namespace korvel
