#include "importer/baseline_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/expect_close.h"

namespace korvel {

namespace {

// By hand: 1, 3, 1, 3 has mean 2, deviations -1, 1, -1, 1, so sd sqrt(4 / 3) and lag-one
// products -1, -1, -1 over squares 4; a ramp 0, 1, 2, 3, 4 has deviations -2 .. 2, sd sqrt(10 / 4),
// products 2 + 0 + 0 + 2 = 4 over 10. A spike left out (50 between 3 and 1) leaves the four
// samples and the products of the two pairs of neighbours that are both kept: -2 over 4; two
// side by side at the start leave 3, 1, 3 (mean 7/3, deviations 2/3, -4/3, 2/3: squares 24/9,
// products -16/9 over them).
TEST(BaselineNoise, SmallSeriesByHand) {
  struct Case {
    std::vector<double> F;
    long begin, end;
    std::vector<long> outside;
    long samples;
    double mean, sd, rho;
  };
  const Case cases[] = {
      {{9, 1, 3, 1, 3, 9}, 1, 5, {}, 4, 2, std::sqrt(4.0 / 3), -0.75},
      {{0, 1, 2, 3, 4}, 0, 5, {}, 5, 2, std::sqrt(2.5), 0.4},
      {{5, 5, 5}, 0, 3, {}, 3, 5, 0, 0},
      {{9, 1, 3, 50, 1, 3, 9}, 1, 6, {3}, 4, 2, std::sqrt(4.0 / 3), -0.5},
      {{-40, 60, 3, 1, 3}, 0, 5, {0, 1}, 3, 7.0 / 3, std::sqrt(4.0 / 3), -2.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mean);
    const BaselineNoise b = baseline_noise(c.F, c.begin, c.end, c.outside);
    EXPECT_EQ(c.samples, b.samples);
    expect_close(c.mean, b.mean);
    expect_close(c.sd, b.sd);
    expect_close(c.rho, b.rho);
    expect_close(c.sd * std::sqrt(correlated_mean_variance(b.samples, c.rho)), b.u_mean);
  }
}

// The closed form against the double sum it stands for.
TEST(BaselineNoise, VarianceOfTheMeanIsTheDoubleSum) {
  for (long n : {1L, 2L, 7L, 300L})
    for (double rho : {-0.6, 0.0, 0.3, 0.95}) {
      SCOPED_TRACE(std::to_string(n) + " " + std::to_string(rho));
      double sum = 0;
      for (long j = 0; j < n; ++j)
        for (long k = 0; k < n; ++k) sum += std::pow(rho, std::abs(static_cast<double>(j - k)));
      expect_close(sum / static_cast<double>(n * n), correlated_mean_variance(n, rho), 1e-12);
    }
}

// Baselines of first-order autoregressive noise of sd 0.5 N and lag-one correlation 0.8: each
// gives back about that, and the spread of their means is what u_mean says.
TEST(BaselineNoise, AutoregressiveBaselinesMonteCarlo) {
  std::mt19937_64 random(7);
  const double sd = 0.5, rho = 0.8;
  std::normal_distribution<double> shock(0.0, sd * std::sqrt(1 - rho * rho));
  std::normal_distribution<double> start(0.0, sd);
  const int trials = 400;
  const long n = 1000;
  double sum_mean2 = 0, sum_u2 = 0, sum_sd = 0, sum_rho = 0;
  std::vector<double> F(static_cast<std::size_t>(n));
  for (int t = 0; t < trials; ++t) {
    F[0] = start(random);
    for (std::size_t k = 1; k < F.size(); ++k) F[k] = rho * F[k - 1] + shock(random);
    const BaselineNoise b = baseline_noise(F, 0, n);
    sum_mean2 += b.mean * b.mean;
    sum_u2 += b.u_mean * b.u_mean;
    sum_sd += b.sd;
    sum_rho += b.rho;
  }
  EXPECT_NEAR(sd, sum_sd / trials, 0.02);
  EXPECT_NEAR(rho, sum_rho / trials, 0.01);
  // The spread of 400 means is known to about 3.5 % (one standard error of a variance).
  EXPECT_NEAR(1.0, std::sqrt(sum_mean2 / sum_u2), 0.1);
}

TEST(BaselineNoise, ResolutionIsTheSmallestStep) {
  struct Case {
    std::vector<double> values;
    double step;
  };
  const double kgf_step = 0.01 * 9.80665;
  const Case cases[] = {
      {{0.3, 0.1, 0.1, 0.7, 0.6}, 0.1},
      {{2, NAN, 5, INFINITY, 9}, 3},
      {{4, 4, 4}, 0},
      {{}, 0},
      {{0, kgf_step, 3 * kgf_step, 2 * kgf_step}, kgf_step},
      {{-1e308, 1e308}, 0},  // a step no double holds is none
      {{-1e308, 1e308, 1e308 - 1e300}, 1e308 - (1e308 - 1e300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_NEAR(c.step, reading_resolution(c.values), 1e-15);
  }
}

}  // namespace

}  // namespace korvel
