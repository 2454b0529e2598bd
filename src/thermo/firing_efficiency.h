#pragma once
// The firing against what its propellant can give: the ideal c*, Cf and Isp of the recorded
// formulation at the firing's mean measured chamber pressure, and the efficiencies (see
// Efficiencies in core/run.h).

#include <string>
#include <vector>

#include "core/run.h"
#include "thermo/rocket.h"

namespace korvel {

// Reads ./entrada/korvel_formulacao.txt when it is there, its ingredients checked against the
// library (FileError or CaseError, one line, otherwise).
void read_formulation(Run& run);

// The efficiencies of a run with a formulation and a measured pressure (after the burn window,
// the impulse, the nozzle's throat area and the uncertainty budget). A formulation whose ideal
// cannot be solved leaves why_not.
void measure_efficiencies(Run& run);

// With the case file's propellant 4 (the formulation's own set), tabulates the chamber's
// equilibrium over the pressure for the model (model/equilibrium_set.h); CaseError (one line)
// without a formulation or when its equilibrium fails. Any other propellant: the model holds no
// set.
void load_equilibrium_set(const Run& run);

// The ideal c* (shifting equilibrium, m/s) at the chamber pressure p of the formulation in
// ./entrada/korvel_formulacao.txt, or the c* of ./entrada/korvel_ideal.csv when that file is
// there; NAN when there is neither. A bad file or a formulation
// whose equilibrium fails throws (one line).
double formulation_cstar(double p);

// Whether ./entrada/korvel_ideal.csv is there: formulation_cstar then gives its c*, computed at
// that file's chamber pressure, not at p.
bool ideal_file_given();

// The integral of p dt over the stretches where p stays at or above `level` (trapezoids between
// neighbouring samples both at or above it), and their time.
struct ChokedAction {
  double integral = 0;  // [Pa.s]
  double time = 0;      // [s]
};
ChokedAction choked_action(const std::vector<double>& p, double dt, double level);

}  // namespace korvel
