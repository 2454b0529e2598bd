#include "importer/spikes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvel {
namespace {

TEST(Spikes, FarOffListsTheSamplesBeyondTheBoundAndThoseThatAreNoNumber) {
  // Median 0, bound 1: 1 and -1 lie on it and stay; 5, -3 and NaN do not.
  const std::vector<double> F = {0, 1, -1, 5, 0, NAN, 0.5, -3, 0};
  EXPECT_EQ(std::vector<long>({3, 5, 7}), far_off(F, 0, 9, 0, 1));
  // Only the stretch asked for is searched.
  EXPECT_EQ(std::vector<long>({5}), far_off(F, 4, 7, 0, 1));
  EXPECT_TRUE(far_off(F, 0, 3, 0, 1).empty());
}

TEST(Spikes, MeanSpreadAndPeakToPeakLeaveTheSpikesOut) {
  const std::vector<double> F = {7, 1, 2, 100, 3, -50, 4, 9};
  const std::vector<long> spikes = {3, 5};
  double mean = 0, sd = 0;
  mean_and_sd_without(F, 1, 7, spikes, mean, sd);
  // 1, 2, 3, 4: mean 2.5, squares 2.25 + 0.25 + 0.25 + 2.25 = 5 over 3.
  EXPECT_DOUBLE_EQ(2.5, mean);
  EXPECT_DOUBLE_EQ(std::sqrt(5.0 / 3), sd);
  EXPECT_DOUBLE_EQ(3, peak_to_peak_without(F, 1, 7, spikes));
  // Without spikes the whole stretch counts.
  EXPECT_DOUBLE_EQ(150, peak_to_peak_without(F, 1, 7, {}));
}

TEST(Spikes, OneSampleLeftHasNoSpread) {
  const std::vector<double> F = {5, 80};
  double mean = 0, sd = -1;
  mean_and_sd_without(F, 0, 2, {1}, mean, sd);
  EXPECT_DOUBLE_EQ(5, mean);
  EXPECT_DOUBLE_EQ(0, sd);
}

}  // namespace
}  // namespace korvel
