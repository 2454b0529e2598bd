#include "analysis/curve_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/certification.h"

namespace korvel {

namespace {

double impulse_from_origin(const std::vector<CurvePoint>& points) {
  double sum = 0, t = 0, f = 0;
  for (const CurvePoint& p : points) {
    sum += (p.t - t) * (f + p.F) / 2;
    t = p.t;
    f = p.F;
  }
  return sum;
}

void expect_simulator_rules(const std::vector<CurvePoint>& points) {
  ASSERT_FALSE(points.empty());
  EXPECT_GT(points.front().t, 0);
  for (std::size_t k = 1; k < points.size(); ++k) EXPECT_LT(points[k - 1].t, points[k].t) << k;
  EXPECT_EQ(0, points.back().F);
}

// A trapezoid with few samples keeps every one of them, from the sample after the zero that
// starts the whole curve to the zero that ends it.
TEST(CurvePoints, ShortCurveKeepsEverySample) {
  std::vector<double> F(20, 0.0);
  const double burn[] = {0, 50, 100, 100, 100, 50, 0};
  for (int k = 0; k < 7; ++k) F[static_cast<std::size_t>(5 + k)] = burn[k];
  const Certification c = certify(F, 0.01, 0.1);
  const std::vector<CurvePoint> points = curve_points(F, 0.01, c);
  ASSERT_EQ(6u, points.size());
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(0.01 * static_cast<double>(k + 1), points[k].t, 1e-15);
    EXPECT_EQ(burn[k + 1], points[k].F);
  }
  EXPECT_NEAR(c.It_total, impulse_from_origin(points), 1e-12);
}

// A long straight-sided trapezoid needs only its corners.
TEST(CurvePoints, LongTrapezoidKeepsItsCorners) {
  std::vector<double> F(3000, 0.0);
  for (int k = 100; k <= 2900; ++k) {
    const double rise = (k - 100) * 1.0, fall = (2900 - k) * 1.0;
    F[static_cast<std::size_t>(k)] = std::min({rise, 500.0, fall});
  }
  const Certification c = certify(F, 0.001, 1.0);
  const std::vector<CurvePoint> points = curve_points(F, 0.001, c);
  // (0.5, 500) at k = 600, the peak; (2.3, 500) at k = 2400; the end (2.8, 0).
  ASSERT_EQ(3u, points.size());
  EXPECT_NEAR(0.5, points[0].t, 1e-12);
  EXPECT_NEAR(2.3, points[1].t, 1e-12);
  EXPECT_NEAR(2.8, points[2].t, 1e-12);
  expect_simulator_rules(points);
  EXPECT_NEAR(c.It_total, impulse_from_origin(points), 1e-9);
}

// A noisy measured-like curve of 4000 samples: at most 200 points, the peak among them, the
// impulse within 0.5 %.
TEST(CurvePoints, NoisyCurveWithinTheLimit) {
  std::vector<double> F(5000, 0.0);
  unsigned state = 12345;
  for (int k = 500; k < 4500; ++k) {
    state = state * 1103515245u + 12345u;
    const double noise = static_cast<double>(state >> 16 & 0x7FFF) / 32768.0 - 0.5;
    const double x = (k - 500) / 4000.0;
    F[static_cast<std::size_t>(k)] = 800 * x * std::exp(1 - 8 * x) * 8 + 300 * (1 - x) + 10 * noise;
  }
  const Certification c = certify(F, 0.001, 1.0);
  const std::vector<CurvePoint> points = curve_points(F, 0.001, c);
  EXPECT_LE(points.size(), 200u);
  expect_simulator_rules(points);
  bool peak = false;
  for (const CurvePoint& p : points) peak = peak || p.F == c.Fpk;
  EXPECT_TRUE(peak);
  EXPECT_NEAR(1.0, impulse_from_origin(points) / c.It_total, 0.005);
}

// A record that ends while the motor burns gets a zero one interval after its last sample; one
// that begins burning gets its (0, 0) one interval before its first.
TEST(CurvePoints, RecordEndsDuringTheBurn) {
  const std::vector<double> F = {100, 200, 300, 200};
  const Certification c = certify(F, 0.1, 0.1);
  const std::vector<CurvePoint> points = curve_points(F, 0.1, c);
  ASSERT_EQ(5u, points.size());
  EXPECT_NEAR(0.1, points[0].t, 1e-15);
  EXPECT_EQ(100, points[0].F);
  EXPECT_NEAR(0.5, points[4].t, 1e-15);
  EXPECT_EQ(0, points[4].F);
}

TEST(CurvePoints, NoBurnIsOneZeroPoint) {
  const std::vector<double> F(10, 0.0);
  const std::vector<CurvePoint> points = curve_points(F, 0.01, certify(F, 0.01, 0.1));
  ASSERT_EQ(1u, points.size());
  EXPECT_EQ(0.01, points[0].t);
  EXPECT_EQ(0, points[0].F);
}

}  // namespace

}  // namespace korvel

namespace korvel {

// The values of the whole curve by hand: from the last zero sample before the burn, (0, 0) first
// and a zero after a record that ends burning; the same as the points kept all.
TEST(CurvePoints, TheWholeCurveValuesAreThePointsKeptAll) {
  struct Case {
    std::vector<double> F;
    std::vector<double> y;
  };
  const Case cases[] = {
      {{0, 0, 5, 10, 5, 0, 0}, {0, 5, 10, 5, 0}},
      {{0, 3, 10, 8}, {0, 3, 10, 8, 0}},     // ends burning: a zero after it
      {{4, 10, 2, 0, 0}, {0, 4, 10, 2, 0}},  // begins burning: the implied zero before it
      {{0, 0, 0}, {0, 0}},                   // no burn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.F.size());
    const Certification cert = certify(c.F, 0.01, 0.1);
    EXPECT_EQ(c.y, whole_curve_values(c.F, cert));
    if (!cert.burn) continue;
    const std::vector<CurvePoint> all = curve_points(c.F, 0.01, cert, c.F.size() + 2);
    ASSERT_EQ(c.y.size() - 1, all.size());
    for (std::size_t j = 1; j < c.y.size(); ++j) {
      EXPECT_EQ(static_cast<double>(j) * 0.01, all[j - 1].t);
      EXPECT_EQ(c.y[j], all[j - 1].F);
    }
  }
}

}  // namespace korvel
