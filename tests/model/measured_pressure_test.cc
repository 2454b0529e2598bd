#include "model/measured_pressure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/correlations.h"
#include "model/nozzle.h"

namespace korvel {

namespace {

TEST(Median, OddEvenAndEmpty) {
  std::vector<double> odd = {5, 1, 3};
  std::vector<double> even = {4, 1, 3, 2};
  std::vector<double> empty;
  EXPECT_EQ(3, median(odd));
  EXPECT_EQ(2.5, median(even));
  EXPECT_TRUE(std::isnan(median(empty)));
}

TEST(IntegralBetween, LinearBetweenSamples) {
  // y = 10 t at dt = 0.1: the integral from ta to tb is 5 (tb^2 - ta^2).
  std::vector<double> y;
  for (int k = 0; k <= 10; ++k) y.push_back(k);
  struct Case {
    double ta, tb;
  };
  const Case cases[] = {{0.0, 1.0}, {0.05, 0.95}, {0.12, 0.18}, {0.3, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ta);
    EXPECT_NEAR(5 * (c.tb * c.tb - c.ta * c.ta), integral_between(y, 0.1, c.ta, c.tb), 1e-12);
  }
}

TEST(BestShift, FindsTheLagOfAShiftedPulse) {
  // b is a lagging by 3 samples; the parabola through the misfits around 3 stays there.
  std::vector<double> a(100), b(100);
  for (int k = 0; k < 100; ++k) {
    a[k] = std::exp(-0.01 * (k - 50) * (k - 50));
    b[k] = std::exp(-0.01 * (k - 53) * (k - 53));
  }
  EXPECT_NEAR(3.0, best_shift(a, b, 20, 80, 10), 1e-6);
  EXPECT_NEAR(-3.0, best_shift(b, a, 20, 80, 10), 1e-6);
}

TEST(ModelCstar, ChokedThroatFlowOverThePressure) {
  // At 3 MPa for propellant 0: P Ag / mdot with the throat flow of 0.448 kg/s through 1e-4 m2.
  const double P = 3.0e6;
  const double Gamma = gamma_correlation(0, P), T0 = t0_correlation(0, P);
  const double R = r_correlation(0, P);
  EXPECT_NEAR(P * 1e-4 / mass_flow(0, 1.0, 1e-4, P, Gamma, R, T0), model_cstar(0, P), 1e-9);
  EXPECT_NEAR(P * 1e-4 / 0.448, model_cstar(0, P), 0.005 * model_cstar(0, P));
}

}  // namespace

}  // namespace korvel
