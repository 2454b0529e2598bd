/*
 * Checks how bucket_extremes thins series that share their sample positions to one list of sample
 * indices. Both tests call it through kept(): the first compares exact indices on tiny records,
 * the second checks properties that hold whatever the noise turns out to be.
 */
#include "analysis/bucket_extremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <vector>

namespace korvel {
namespace {

using Indices = std::vector<std::size_t>;

Indices kept(const std::vector<std::vector<double>>& series, std::size_t buckets) {
  // The views only point into the vectors of series, which must outlive the call; the result holds
  // indices and no views.
  std::vector<std::span<const double>> views(series.begin(), series.end());
  return bucket_extremes(views, buckets);
}

// Small records worked out by hand: 8 samples in 2 buckets of 4 (and 9 in buckets of 4 and 5).
TEST(BucketExtremes, KeepsTheSmallestAndLargestOfEachBucketInTimeOrder) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> series;
    std::size_t buckets;
    Indices want;
  };
  const double nan = NAN;
  // In the NaN case the second bucket has no number and yields nothing, yet samples 0 and 7 are
  // kept because they are the ends. With two series the result is the union: 0 and 3 from the
  // first and 1 from the second in bucket one.
  const Case cases[] = {
      {"few samples: all kept", {{5, 1, 4}}, 2, {0, 1, 2}},
      {"no samples", {{}}, 10, {}},
      {"peak and dip per bucket, ends added", {{0, 3, 9, 1, 2, 8, -1, 4}}, 2, {0, 2, 5, 6, 7}},
      {"the largest comes first", {{9, 0, 1, 2, 5, 6, 7, 8}}, 2, {0, 1, 4, 7}},
      {"ties: the first of them", {{1, 1, 1, 1, 2, 2, 2, 2}}, 2, {0, 4, 7}},
      {"NaN takes no part", {{nan, 7, nan, 3, nan, nan, nan, nan}}, 2, {0, 1, 3, 7}},
      {"two series share the samples",
       {{0, 1, 2, 3, 4, 5, 6, 7}, {5, 9, 5, 5, 5, 5, -9, 5}},
       2,
       {0, 1, 3, 4, 6, 7}},
      {"buckets of 4 and 5", {{0, 1, 2, 3, 4, 5, 6, 7, 8}}, 2, {0, 3, 4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.want, kept(c.series, c.buckets));
  }
}

// A long noisy record with single-sample spikes: every spike survives, at most two samples a
// bucket (and the ends) are kept, and the indices increase.
TEST(BucketExtremes, SpikesOfALongRecordSurvive) {
  const std::size_t n = 1000003, buckets = 2000;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-1, 1);
  std::vector<double> F(n);
  for (double& x : F) x = noise(random);
  const std::size_t spikes[] = {17, 123457, 500000, 999000, n - 1};
  // At least 100 against noise within 1, so each spike must be the largest of its bucket.
  for (std::size_t i : spikes) F[i] = 100.0 + static_cast<double>(i % 7);
  F[654321] = -50;
  const Indices k = kept({F}, buckets);
  EXPECT_LE(k.size(), 2 * buckets + 2);
  EXPECT_TRUE(std::is_sorted(k.begin(), k.end()));
  // Sorted alone would let an index appear twice; with no equal neighbours the indices rise
  // strictly.
  EXPECT_EQ(k.end(), std::adjacent_find(k.begin(), k.end()));
  for (std::size_t i : spikes) EXPECT_TRUE(std::binary_search(k.begin(), k.end(), i)) << i;
  EXPECT_TRUE(std::binary_search(k.begin(), k.end(), 654321u));
  EXPECT_EQ(0u, k.front());
}

}  // namespace
}  // namespace korvel
