#pragma once
// Properties of the combustion products as functions of the chamber stagnation pressure P [Pa]:
// for each of the four propellants (0..3) a ninth-degree polynomial in x = log10(P). Propellant 4,
// while a run holds the set of its own formulation, takes it (model/equilibrium_set.h: its Xc is
// 0). Any other propellant has ten zero coefficients, so every property is 0 for it. Pure
// functions; no range check on P (P <= 0 gives a non-finite result, as log10 does).

#include <array>
#include <cmath>
#include <cstdint>

#include "numeric/correctly_rounded.h"

namespace korvel {

// Coefficients c0..c9; ck multiplies x to the power k.
using Coefficients = std::array<double, 10>;

// x = log10(P), formed once and shared by every property of one evaluation, correctly rounded
// (cr_log10) so that it is the same on every machine. Every function that takes a Log10P gives bit
// for bit the result of its overload that takes P.
struct Log10P {
  explicit Log10P(double P) : x(cr_log10(P)) {}
  double x;
};

// (((c9*x + c8)*x + c7)*x + ... )*x + c0, nested from c9 down.
double property_polynomial(const Coefficients& c, Log10P x);
double property_polynomial(const Coefficients& c, double P);

// The four properties at once: the same polynomials, their chains interleaved so that they run
// side by side (each value is bit for bit that of its own function).
struct Properties {
  double Gamma;
  double T0;
  double R;
  double Xc;
};
Properties product_properties(int32_t propellant, Log10P x);

double gamma_correlation(int32_t propellant, Log10P x);  // ratio of specific heats
double t0_correlation(int32_t propellant, Log10P x);     // stagnation temperature [K]
double r_correlation(int32_t propellant, Log10P x);      // gas constant [J/(kg.K)]
double xc_correlation(int32_t propellant, Log10P x);     // condensed mass fraction

inline double gamma_correlation(int32_t propellant, double P) {
  return gamma_correlation(propellant, Log10P(P));
}
inline double t0_correlation(int32_t propellant, double P) {
  return t0_correlation(propellant, Log10P(P));
}
inline double r_correlation(int32_t propellant, double P) {
  return r_correlation(propellant, Log10P(P));
}
inline double xc_correlation(int32_t propellant, double P) {
  return xc_correlation(propellant, Log10P(P));
}

// The coefficient row of a property for a propellant (ten zeros outside 0..3).
const Coefficients& gamma_coefficients(int32_t propellant);
const Coefficients& t0_coefficients(int32_t propellant);
const Coefficients& r_coefficients(int32_t propellant);
const Coefficients& xc_coefficients(int32_t propellant);

}  // namespace korvel
