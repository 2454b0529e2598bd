#include "burnrate/law_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/expect_close.h"

namespace korvel {

namespace {

TEST(LawFit, PointsOnALawGiveItBack) {
  std::vector<double> P, r;
  for (double p = 1e6; p <= 1e7; p += 2.5e5) {
    P.push_back(p);
    r.push_back(5.13e-3 * std::pow(p / 1e6, 0.22));  // KNSB, coarse
  }
  const LawFit f = fit_law(P, r);
  EXPECT_EQ(static_cast<int32_t>(P.size()), f.points);
  expect_close(5.13, f.a, 1e-12);  // the logarithms round at 1e-16 of values near 1
  expect_close(0.22, f.n, 1e-12);
  EXPECT_LT(f.u_n, 1e-13);
  EXPECT_LT(f.u_a, 1e-12);
  expect_close(1.0, f.r2, 1e-13);
  EXPECT_EQ(1e6, f.p_min);
  EXPECT_EQ(1e7, f.p_max);
}

// x = log10 P [MPa] = 0, 1, 2, 3 and y = log10 r [mm/s] = 0, 1, 1, 2: mean x 1.5, mean y 1,
// Sxx = 5, Sxy = 3, Syy = 2, so n = 0.6, log10 a = 0.1; residuals -0.1, 0.3, -0.3, 0.1 give
// SSE = 0.2, r2 = 0.9, s^2 = 0.1, u(n) = sqrt(0.1/5), u(log10 a) = sqrt(0.1 (1/4 + 2.25/5)).
TEST(LawFit, StandardErrorsOfFourPointsByHand) {
  const std::vector<double> P = {1e6, 1e7, 1e8, 1e9};
  const std::vector<double> r = {1e-3, 1e-2, 1e-2, 1e-1};
  const LawFit f = fit_law(P, r);
  expect_close(0.6, f.n);
  expect_close(1.2589254117941673, f.a);  // 10^0.1
  expect_close(0.9, f.r2);
  expect_close(0.1414213562373095, f.u_n);
  expect_close(1.2589254117941673 * 2.302585092994046 * 0.26457513110645906, f.u_a);
  expect_close(3.162277660168379e-07, f.a_SI);  // 10^(0.1 - 3 - 6 * 0.6)
}

TEST(LawFit, TooFewPointsForALawOrItsErrors) {
  const LawFit none = fit_law({}, {});
  EXPECT_EQ(0, none.points);
  EXPECT_TRUE(std::isnan(none.a) && std::isnan(none.n));
  const std::vector<double> P1 = {2e6}, r1 = {6e-3};
  const LawFit one = fit_law(P1, r1);
  EXPECT_TRUE(std::isnan(one.a) && std::isnan(one.n));
  EXPECT_EQ(2e6, one.p_min);
  // Two points: the line through them, no standard errors.
  const std::vector<double> P2 = {1e6, 1e8}, r2 = {1e-3, 1e-2};
  const LawFit two = fit_law(P2, r2);
  expect_close(0.5, two.n);
  expect_close(1.0, two.a);
  EXPECT_TRUE(std::isnan(two.u_n) && std::isnan(two.u_a));
  // All at one pressure: no slope.
  const std::vector<double> P3 = {3e6, 3e6, 3e6}, r3 = {1e-3, 2e-3, 3e-3};
  EXPECT_TRUE(std::isnan(fit_law(P3, r3).n));
}

// a [m/s, P in Pa] = a [mm/s, P in MPa] 1e-3 / 1e6^n, for the published laws of KNSB (coarse)
// and KNSU, the reference worked out in 30-digit decimal arithmetic.
TEST(LawFit, CoefficientInSiUnits) {
  expect_close(2.45537237361513465e-4, a_in_si(5.13, 0.22));
  expect_close(1.00688540871193972e-4, a_in_si(8.26, 0.319));
  LawFit knsb;
  knsb.a = 5.13;
  knsb.n = 0.22;
  expect_close(5.13, law_rate(knsb, 1e6));
  expect_close(2.45537237361513465e-4 * std::pow(5e6, 0.22) * 1000, law_rate(knsb, 5e6));
}

// x = 1, 2, 3 and y = 2, 4, 7 by hand: means 2 and 13/3, Sxx = 2, Sxy = 5, Syy = 114/9.
TEST(LawFit, CenteredSumsOfThreePointsByHand) {
  const std::vector<double> x{1, 2, 3}, y{2, 4, 7};
  const CenteredSums c = centered_sums(x, y);
  EXPECT_DOUBLE_EQ(2, c.xm);
  EXPECT_DOUBLE_EQ(13.0 / 3, c.ym);
  EXPECT_DOUBLE_EQ(2, c.Sxx);
  EXPECT_DOUBLE_EQ(5, c.Sxy);
  EXPECT_DOUBLE_EQ(114.0 / 9, c.Syy);
}

}  // namespace

}  // namespace korvel
