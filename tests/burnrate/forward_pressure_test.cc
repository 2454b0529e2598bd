#include "burnrate/forward_pressure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvel {

namespace {

constexpr double kPi = 3.141592653589793;

// A tube with both faces inhibited burns its core only, Ab = pi (d0 + 2s) L0. With n = 0 the rate
// is a whatever the pressure: s = a t and P = Kn rho a c* at each sample, exactly. With n = 1/2,
// P = (Kn rho a c*)^2 and ds/dt = a P^(1/2) = k (d0 + 2s), k = a^2 rho c* pi L0 / At. Each step of
// h = dt/10 recedes the core by the rate of the last step's pressure, so the core grows by the
// factor 1 + 2 k h a step: d0 (1 + 2kh)^(10 j) at sample j, as closely as rounding allows.
TEST(ForwardPressure, ACoreBurningTubeByHand) {
  const Grain tube{1, 0.05, 0.02, 0.1, 1700, 2};
  const double At = kPi / 4 * 1e-4, cstar = 900, dt = 0.01, pa = 1e5;
  const double a0 = 0.005;  // m/s
  const std::vector<double> steady = forward_pressure(tube, {a0, 0, cstar, At}, 0, dt, 100, pa);
  for (std::size_t k = 0; k < steady.size(); ++k) {
    SCOPED_TRACE(k);
    const double s = a0 * dt * static_cast<double>(k);
    const double want =
        s < 0.015 ? kPi * (0.02 + 2 * s) * 0.1 / At * 1700 * a0 * cstar : pa;  // web 15 mm
    EXPECT_NEAR(1, steady[k] / want, 1e-12);
  }
  const double a = 2e-5;  // m/s per Pa^0.5: about 5 MPa, 9 mm/s
  const double k_rate = a * a * 1700 * cstar * kPi * 0.1 / At, h = dt / kForwardSubsteps;
  const std::vector<double> P = forward_pressure(tube, {a, 0.5, cstar, At}, 0, dt, 100, pa);
  for (std::size_t k = 0; k < P.size(); k += 9) {
    SCOPED_TRACE(k);
    const double d = 0.02 * std::pow(1 + 2 * k_rate * h, kForwardSubsteps * static_cast<double>(k));
    if ((d - 0.02) / 2 > 0.0149) break;  // near the web the exact time of burnout matters
    const double want = std::pow(kPi * d * 0.1 / At * 1700 * a * cstar, 2);
    EXPECT_NEAR(1, P[k] / want, 1e-11);
  }
}

// A record of more intervals than the simulation takes steps (two million) steps over two
// samples at a time and takes the samples between on the line: with n = 0 the pressure is a
// straight line in time until the web is through, so every sample is the one by hand.
TEST(ForwardPressure, ARecordOfMillionsOfSamplesStepsOverSeveral) {
  const Grain tube{1, 0.05, 0.02, 0.1, 1700, 2};
  const double At = kPi / 4 * 1e-4, cstar = 900, pa = 1e5, a0 = 0.005;
  const std::size_t count = 2'000'001;
  const double dt = 2.0 / static_cast<double>(count - 1);  // 2 s: the web of 15 mm in 3 s
  const std::vector<double> P = forward_pressure(tube, {a0, 0, cstar, At}, 0, dt, count, pa);
  ASSERT_EQ(P.size(), count);
  for (std::size_t k = 0; k < count; k += 99'999) {
    SCOPED_TRACE(k);
    const double s = a0 * dt * static_cast<double>(k);
    EXPECT_NEAR(1, P[k] / (kPi * (0.02 + 2 * s) * 0.1 / At * 1700 * a0 * cstar), 1e-9);
  }
  EXPECT_NEAR(1, P[1] / (kPi * (0.02 + 2 * a0 * dt) * 0.1 / At * 1700 * a0 * cstar), 1e-9);
}

// A law whose pressure runs away gives an infinite pressure from there on, never a number that
// passes for one; after the web the chamber is at the ambient.
TEST(ForwardPressure, ARunawayIsInfiniteAndABurntGrainIsAtTheAmbient) {
  const Grain tube{1, 0.05, 0.02, 0.1, 1700, 2};
  const double At = kPi / 4 * 1e-4;
  const std::vector<double> runaway =
      forward_pressure(tube, {1e-3, 0.99, 900, At}, 0, 0.01, 5, 1e5);
  EXPECT_TRUE(std::isinf(runaway.back()));
  const std::vector<double> burnt =
      forward_pressure(tube, {0.005, 0, 900, At}, grain_web(tube), 0.01, 3, 1e5);
  for (double p : burnt) EXPECT_EQ(1e5, p);
}

}  // namespace

}  // namespace korvel
