#include "analysis/certification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvel {

namespace {

constexpr double kDt = 0.01;

// Samples 0..n-1 (k counts from 0): quiet before sample 10, a linear rise of 20 N a sample to
// 200 N at k = 20, a plateau to k = 55, a linear fall to 0 at k = 65, quiet to the end.
std::vector<double> trapezoid(int n = 75) {
  std::vector<double> F(static_cast<std::size_t>(n), 0.0);
  for (int k = 0; k < n; ++k) {
    double f = 0;
    if (k > 10 && k < 20) f = 20.0 * (k - 10);
    if (k >= 20 && k <= 55) f = 200;
    if (k > 55 && k < 65) f = 200 - 20.0 * (k - 55);
    F[static_cast<std::size_t>(k)] = f;
  }
  return F;
}

// The 5 % level is 10 N: crossed half way through the intervals 10-11 (t = 0.105 s) and 64-65
// (t = 0.645 s). The whole curve runs from the zero sample 10 to the zero sample 65 (numbers 11 and
// 66): 10 + 70 + 10 = 90 N.s; inside the window the two corner triangles of 0.005 s x 10 N / 2 are
// missing: 89.95 N.s over 0.54 s.
TEST(Certification, TrapezoidByHand) {
  const Certification c = certify(trapezoid(), kDt, 0.05);
  EXPECT_TRUE(c.burn);
  EXPECT_EQ(200, c.Fpk);
  EXPECT_EQ(21, c.i_peak);
  EXPECT_NEAR(0.20, c.tpk, 1e-15);
  EXPECT_NEAR(0.105, c.t_rise, 1e-12);
  EXPECT_NEAR(0.645, c.t_fall, 1e-12);
  EXPECT_NEAR(0.54, c.tb, 1e-12);
  EXPECT_EQ(11, c.i_start);
  EXPECT_EQ(66, c.i_end);
  EXPECT_NEAR(90.0, c.It_total, 1e-11);
  EXPECT_NEAR(89.95, c.It_window, 1e-11);
  EXPECT_NEAR(166.574074074074, c.Favg, 1e-9);
  EXPECT_NEAR(183.548918336027, c.Is, 1e-9);  // 90 / (0.05 kg x 9.80665 m/s2)
  EXPECT_EQ("G   ", c.classe);
  EXPECT_EQ(80, c.lower);
  EXPECT_EQ(160, c.upper);
  EXPECT_NEAR(12.5, c.in_band, 1e-9);
  EXPECT_EQ("G167", designation(c));
  EXPECT_EQ("90G167", full_designation(c));
}

// The 10 % level, 20 N, is passed from sample 11 (20 N) to 12 and from 63 to 64 (20 N); the
// ten samples before the whole curve hold 1 N and -1 N among zeros: mean 0, squares 2.
TEST(Certification, ActionTimeAndNoiseByHand) {
  std::vector<double> F = trapezoid();
  F[2] = 1;
  F[5] = -1;
  const Certification c = certify(F, kDt, 0.05);
  EXPECT_NEAR(0.11, c.t10_rise, 1e-12);
  EXPECT_NEAR(0.64, c.t10_fall, 1e-12);
  EXPECT_NEAR(0.53, c.ta10, 1e-12);
  EXPECT_FALSE(c.ejection);
  EXPECT_NEAR(std::sqrt(2.0 / 9), c.noise_sd, 1e-15);
  EXPECT_EQ(2, c.noise_pp);
}

// An ejection charge of 50 N at samples 300-304, 2.36 s after the burn: the burn, its window and
// its impulse are those of the trapezoid alone; the charge rises through 10 N a fifth of the way
// from sample 299 to 300 (t = 2.992 s), 2.347 s after the fall at 0.645 s. A second burn of the
// same force but 0.6 s long is no charge: it stays in the burn.
TEST(Certification, EjectionChargeStaysOutOfTheBurn) {
  std::vector<double> F = trapezoid(350);
  for (int k = 300; k < 305; ++k) F[static_cast<std::size_t>(k)] = 50;
  const Certification c = certify(F, kDt, 0.05);
  ASSERT_TRUE(c.ejection);
  EXPECT_NEAR(0.645, c.t_fall, 1e-12);
  EXPECT_EQ(66, c.i_end);
  EXPECT_NEAR(90.0, c.It_total, 1e-11);
  EXPECT_NEAR(89.95, c.It_window, 1e-11);
  EXPECT_NEAR(2.992, c.t_ejection, 1e-12);
  EXPECT_NEAR(2.347, c.delay, 1e-12);
  std::vector<double> G = trapezoid(400);
  for (int k = 300; k < 360; ++k) G[static_cast<std::size_t>(k)] = 50;
  const Certification d = certify(G, kDt, 0.05);
  EXPECT_FALSE(d.ejection);
  EXPECT_NEAR(3.598, d.t_fall, 1e-12);  // 10 N four fifths of the way from sample 359 to 360
}

// A dropout of the thrust below 5 % for a sample (and for 0.3 s) inside the burn is no end of
// it: the charge 2.36 s after the burn is still told apart, with the delay of the trapezoid's
// charge above, and the dip's lost impulse (two half intervals of 200 N x 0.01 s; for the 30
// samples of 0, the 29 intervals between them and the two half intervals at its edges) counts in
// the burn.
TEST(Certification, ADropoutInsideTheBurnLeavesTheChargeOut) {
  struct Case {
    int from, to;  // the samples of 0
    double It_total;
  };
  for (const Case d : {Case{40, 40, 90.0 - 2.0}, Case{25, 54, 90.0 - 29 * 2.0 - 2.0}}) {
    SCOPED_TRACE(d.to - d.from + 1);
    std::vector<double> F = trapezoid(350);
    for (int k = d.from; k <= d.to; ++k) F[static_cast<std::size_t>(k)] = 0;
    for (int k = 300; k < 305; ++k) F[static_cast<std::size_t>(k)] = 50;
    const Certification c = certify(F, kDt, 0.05);
    ASSERT_TRUE(c.ejection);
    EXPECT_NEAR(0.105, c.t_rise, 1e-12);
    EXPECT_NEAR(0.645, c.t_fall, 1e-12);
    EXPECT_NEAR(2.992, c.t_ejection, 1e-12);
    EXPECT_NEAR(2.347, c.delay, 1e-12);
    EXPECT_NEAR(d.It_total, c.It_total, 1e-11);
  }
}

// The record ends on the plateau: the burn lasts to the last sample and the whole curve ends
// there. 10 N.s of rise and 0.2 s x 200 N of plateau; the window misses one corner triangle.
TEST(Certification, RecordEndsBeforeTheThrustFalls) {
  const Certification c = certify(trapezoid(41), kDt, 0.05);
  EXPECT_NEAR(0.105, c.t_rise, 1e-12);
  EXPECT_NEAR(0.40, c.t_fall, 1e-15);
  EXPECT_EQ(41, c.i_end);
  EXPECT_NEAR(50.0, c.It_total, 1e-11);
  EXPECT_NEAR(49.975, c.It_window, 1e-11);
  EXPECT_NEAR(169.406779661017, c.Favg, 1e-9);  // 49.975 / 0.295
  EXPECT_EQ("F   ", c.classe);
  EXPECT_NEAR(25.0, c.in_band, 1e-9);
  EXPECT_EQ("50F169", full_designation(c));
}

// A record that begins on the plateau: the burn starts with the record.
TEST(Certification, RecordBeginsDuringTheBurn) {
  std::vector<double> F = trapezoid();
  F.erase(F.begin(), F.begin() + 30);  // now the plateau to k = 25, the fall to 0 at k = 35
  const Certification c = certify(F, kDt, 0.05);
  EXPECT_EQ(0, c.t_rise);
  EXPECT_EQ(1, c.i_start);
  EXPECT_EQ(1, c.i_peak);
  EXPECT_NEAR(0.345, c.t_fall, 1e-12);
  EXPECT_NEAR(60.0, c.It_total, 1e-11);  // 0.25 s x 200 N + 10 N.s of fall
}

// Noise around zero before ignition: samples up to 0.4 N, some below zero. The level is crossed
// between sample 10 (noise 0.2 N instead of 0) and sample 11 (20 N); the whole curve begins at the
// last sample at or below zero (k = 7, -0.1 N) and takes in the noise after it:
// 0.01 x ((-0.1 + 0.3) + (0.3 + 0.4) + (0.4 + 0.2)) / 2 and 0.01 x 0.2 / 2 more in the interval
// 10-11, 0.0085 N.s in all. The window and its average keep their figures but for the rise.
TEST(Certification, NoiseBeforeIgnition) {
  std::vector<double> F = trapezoid();
  const double noise[] = {0.2, -0.3, 0.4, 0.1, -0.2, 0.3, 0.2, -0.1, 0.3, 0.4, 0.2};
  for (int k = 0; k <= 10; ++k) F[static_cast<std::size_t>(k)] = noise[k];
  const Certification c = certify(F, kDt, 0.05);
  EXPECT_EQ(8, c.i_start);
  EXPECT_NEAR(0.10 + 9.8 / 19.8 * 0.01, c.t_rise, 1e-12);
  EXPECT_NEAR(90.0085, c.It_total, 1e-11);
  EXPECT_NEAR(0.645, c.t_fall, 1e-12);
  EXPECT_EQ("G   ", c.classe);
}

// Two burns: the window runs from the first rise to the last fall and the dip inside counts.
TEST(Certification, DipBelowTheLevelInsideTheBurn) {
  std::vector<double> F = trapezoid();
  F[40] = 0;  // one sample of 0 on the plateau
  const Certification c = certify(F, kDt, 0.05);
  EXPECT_NEAR(0.105, c.t_rise, 1e-12);
  EXPECT_NEAR(0.645, c.t_fall, 1e-12);
  EXPECT_NEAR(90.0 - 2.0, c.It_total, 1e-11);  // two half intervals of 200 N lost
}

TEST(Certification, NoBurn) {
  struct Case {
    const char* what;
    std::vector<double> F;
  };
  // clang-format off
  const Case cases[] = {
      {"all zero", std::vector<double>(20, 0.0)},
      {"negative only", {-1.0, -2.0, -0.5}},
      {"empty", {}},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Certification c = certify(k.F, kDt, 0.05);
    EXPECT_FALSE(c.burn);
    EXPECT_TRUE(std::isnan(c.It_total));
    EXPECT_TRUE(std::isnan(c.tb));
    EXPECT_TRUE(std::isnan(c.Favg));
    EXPECT_EQ("-   ", c.classe);
    EXPECT_EQ("-", designation(c));
    EXPECT_EQ("-", full_designation(c));
  }
}

// A burn beyond the last class still has its times and impulse, and no class.
TEST(Certification, ImpulseAboveEveryClass) {
  std::vector<double> F = trapezoid();
  for (double& f : F) f *= 1e7;
  const Certification c = certify(F, kDt, 0.05);
  EXPECT_NEAR(9e8, c.It_total, 1e-3);
  EXPECT_EQ("-   ", c.classe);
  EXPECT_TRUE(std::isnan(c.in_band));
  EXPECT_EQ("-", designation(c));
}

// Fractional classes keep their four characters in the designation.
TEST(Certification, FractionalClassDesignation) {
  std::vector<double> F = trapezoid();
  for (double& f : F) f /= 200;  // 0.45 N.s: class 1/4A, average 0.83 N
  const Certification c = certify(F, kDt, 0.05);
  EXPECT_EQ("1/4A", c.classe);
  EXPECT_EQ("1/4A1", designation(c));
  EXPECT_EQ("01/4A1", full_designation(c));
}

}  // namespace

}  // namespace korvel
