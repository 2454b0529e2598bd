#pragma once
// Isentropic nozzle flow of the combustion products from the chamber stagnation state (P, T0)
// with the properties Gamma, R, T0 at P. Mass flow and gas velocity carry the condensed-phase
// factors (1 + Xc) and (1 - Xc), Xc taken at the chamber pressure P whatever the Mach number.
// Pure functions; no guards: a P below p gives a NaN Mach number. Powers are cr_pow's, correctly
// rounded, so every result is the same on every machine.

#include <cstdint>

#include "model/correlations.h"

namespace korvel {

// Mach number of the expansion from the stagnation pressure P to the static pressure p:
// sqrt((r^e - 1) * 2 / (Gamma - 1)), r = P / p, e = (Gamma - 1) / Gamma.
double mach_number(double P, double p, double Gamma);

// Mass flow [kg/s] through the area A [m2] at Mach M: M*A*P / sqrt(R*T0/Gamma * w) * (1 + Xc),
// w = q^((1 + Gamma)/(Gamma - 1)), q = 1 + 0.5*(Gamma - 1)*M^2. At M = 1 the choked flow.
double mass_flow(int32_t propellant, double M, double A, double P, double Gamma, double R,
                 double T0);

// Gas velocity [m/s] at Mach M: M * sqrt(Gamma*R*T0 / q) * (1 - Xc).
double gas_velocity(int32_t propellant, double P, double M, double Gamma, double R, double T0);

// Static over stagnation pressure at Mach M: (1 + (Gamma - 1)/2 * M^2)^(Gamma / (1 - Gamma)).
double pressure_ratio(double M, double Gamma);

// Flow area over throat area at Mach M:
// ((1 + (Gamma - 1)/2 * M^2) / ((Gamma + 1)/2))^((Gamma + 1) / (2*(Gamma - 1))) / M.
double area_ratio(double M, double Gamma);

// The same mass flow and gas velocity with the condensed fraction Xc at P already known (for
// callers that share one log10(P)); mass_flow = ideal_mass_flow * (1 + Xc) and
// gas_velocity = ideal_gas_velocity * (1 - Xc), bit for bit.
double ideal_mass_flow(double M, double A, double P, double Gamma, double R, double T0);
double ideal_gas_velocity(double M, double Gamma, double R, double T0);

}  // namespace korvel
