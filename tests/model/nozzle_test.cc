/*
 * Checks the nozzle flow relations: Mach number from a pressure ratio, mass flow, gas velocity,
 * and the pressure and area ratios at a given Mach number. Some tests pass round gas properties to
 * isolate one relation; another takes them from the correlations and follows the whole chain at 30
 * bar. Mass flow and velocity also receive the propellant and pressure, from which they find the
 * condensed fraction themselves.
 */
#include "model/nozzle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/correlations.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

// Equal pressures give exactly Mach 0. With the chamber below the outside pressure the root has a
// negative argument, and the result is NaN rather than 0, so callers have to expect it.
TEST(Nozzle, MachNumber) {
  expect_close(1.1066257195157405, mach_number(2.0e5, 1.0e5, 1.2));  // about 1.11
  EXPECT_EQ(0.0, mach_number(3.0e6, 3.0e6, 1.2));
  EXPECT_TRUE(std::isnan(mach_number(0.9e5, 1.0e5, 1.2)));
}

TEST(Nozzle, WithoutCondensedPhase) {
  // Choked flow A*P*sqrt(Gamma/(R*T0))*(2/(Gamma+1))^((Gamma+1)/(2*(Gamma-1))) ~ 0.115 kg/s,
  // and sqrt(Gamma*R*T0/1.1) ~ 591 m/s.
  expect_close(0.11464519715431694, mass_flow(9, 1.0, 1.0e-4, 1.0e6, 1.2, 200, 1600));
  expect_close(590.83915670079705, gas_velocity(9, 1.0e6, 1.0, 1.2, 200, 1600));
  // Propellants 9 and -1 are outside the tables, so Xc is 0 and the factors for condensed phase
  // are exactly 1.
  EXPECT_EQ(ideal_mass_flow(1.0, 1.0e-4, 1.0e6, 1.2, 200, 1600),
            mass_flow(9, 1.0, 1.0e-4, 1.0e6, 1.2, 200, 1600));
  EXPECT_EQ(ideal_gas_velocity(1.0, 1.2, 200, 1600), gas_velocity(-1, 1.0e6, 1.0, 1.2, 200, 1600));
}

TEST(Nozzle, PropellantZeroAtThirtyBar) {
  const double P = 3.0e6;
  const double Gamma = gamma_correlation(0, P);
  const double T0 = t0_correlation(0, P);
  const double R = r_correlation(0, P);
  expect_close(1.0463924892130563, Gamma);                  // about 1.05
  expect_close(1690.69181723578, T0);                       // about 1.69E+03 K
  expect_close(199.98140521979357, R);                      // about 200
  expect_close(0.40726132294373585, xc_correlation(0, P));  // about 0.407
  const double M = mach_number(P, 1.0e5, Gamma);
  expect_close(2.6488757613031009, M);                                            // about 2.65
  expect_close(0.44788837389026043, mass_flow(0, 1.0, 1.0e-4, P, Gamma, R, T0));  // about 0.448
  expect_close(348.5444228301215, gas_velocity(0, P, 1.0, Gamma, R, T0));         // about 349
  expect_close(866.07326365544009, gas_velocity(0, P, M, Gamma, R, T0));          // about 866
  expect_close(0.59617538458225494, pressure_ratio(1.0, Gamma));                  // about 0.596
  expect_close(6.3338621999377489, area_ratio(M, Gamma));                         // about 6.33
  // Going back from the Mach number to the pressure must return the 1.0e5 Pa that M was computed
  // from.
  EXPECT_NEAR(1.0e5, pressure_ratio(M, Gamma) * P, 1e-6);
}

TEST(Nozzle, CondensedPhaseFactors) {
  const double P = 3.0e6;
  const double Xc = xc_correlation(0, P);
  EXPECT_EQ(ideal_mass_flow(1.0, 1.0e-4, P, 1.05, 200, 1690) * (1 + Xc),
            mass_flow(0, 1.0, 1.0e-4, P, 1.05, 200, 1690));
  EXPECT_EQ(ideal_gas_velocity(2.0, 1.05, 200, 1690) * (1 - Xc),
            gas_velocity(0, P, 2.0, 1.05, 200, 1690));
}

TEST(Nozzle, ThroatPressureRatio) {
  // (2/(Gamma+1))^(Gamma/(Gamma-1)) for Gamma = 1.2 is about 0.564
  expect_close(0.56447393005377733, pressure_ratio(1.0, 1.2));
  EXPECT_EQ(1.0, area_ratio(1.0, 1.2));
}

TEST(Nozzle, ZeroMachGivesNoFlow) {
  EXPECT_EQ(0.0, mass_flow(0, 0.0, 1.0e-4, 1.0e6, 1.2, 200, 1600));
  EXPECT_EQ(0.0, gas_velocity(0, 1.0e6, 0.0, 1.2, 200, 1600));
}

}  // namespace

}  // namespace korvel
