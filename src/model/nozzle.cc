/*
 * Isentropic relations for a gas of constant Gamma, R and T0, shared by the thrust model's throat,
 * exit and area calculations. The ideal forms leave the condensed fraction out; mass_flow and
 * gas_velocity evaluate Xc at P and scale them.
 */
#include "model/nozzle.h"

#include <cmath>

#include "numeric/correctly_rounded.h"

namespace korvel {

double mach_number(double P, double p, double Gamma) {
  const double r = P / p;
  const double e = (Gamma - 1) / Gamma;
  // For P / p = 8 and Gamma = 1.5, r^e is 2 and the Mach number is 2.
  return std::sqrt((cr_pow(r, e) - 1) * 2 / (Gamma - 1));
}

double ideal_mass_flow(double M, double A, double P, double Gamma, double R, double T0) {
  const double q = 1 + 0.5 * (Gamma - 1) * (M * M);
  const double w = cr_pow(q, (1 + Gamma) / (Gamma - 1));
  return M * A * P / std::sqrt(R * T0 / Gamma * w);
}

double ideal_gas_velocity(double M, double Gamma, double R, double T0) {
  const double q = 1 + 0.5 * (Gamma - 1) * (M * M);
  return M * std::sqrt(Gamma * R * T0 / q);
}

double mass_flow(int32_t propellant, double M, double A, double P, double Gamma, double R,
                 double T0) {
  return ideal_mass_flow(M, A, P, Gamma, R, T0) * (1 + xc_correlation(propellant, P));
}

double gas_velocity(int32_t propellant, double P, double M, double Gamma, double R, double T0) {
  return ideal_gas_velocity(M, Gamma, R, T0) * (1 - xc_correlation(propellant, P));
}

double pressure_ratio(double M, double Gamma) {
  return cr_pow(1 + (Gamma - 1) / 2 * (M * M), Gamma / (1 - Gamma));
}

double area_ratio(double M, double Gamma) {
  // The ratio is 1 at M = 1 and rises on both sides, so one ratio fits two Mach numbers.
  return cr_pow((1 + (Gamma - 1) / 2 * (M * M)) / ((Gamma + 1) / 2),
                (Gamma + 1) / (2 * (Gamma - 1))) /
         M;
}

}  // namespace korvel
