#include "importer/drift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace korvel {
namespace {

// 1 s of baseline at 0, a burn of 200 N from 1.0 s to 2.0 s, 1 s after it at `after`; 100 Hz.
std::vector<double> record(double after) {
  std::vector<double> F(300, 0.0);
  for (int k = 100; k < 200; ++k) F[k] = 200;
  for (int k = 200; k < 300; ++k) F[k] = after;
  return F;
}

TEST(Drift, TheQuietStretchAfterTheBurnIsTheSecondHalfOfWhatFollowsIt) {
  Tare tare;
  tare.offset = 0;
  find_after(record(2), tare);
  ASSERT_TRUE(tare.after);
  // The last sample above 5 % of the peak is 199: the stretch is 199 + 101 / 2 = 249 .. 300.
  EXPECT_EQ(249, tare.after_begin);
  EXPECT_EQ(300, tare.after_end);
  EXPECT_DOUBLE_EQ(2, tare.after_mean);
}

TEST(Drift, NoStretchWhereTheLevelStaysAboveTheBurnsEdge) {
  // 20 N after the burn is above 5 % of the peak: the burn runs to the end, nothing follows it.
  Tare tare;
  tare.offset = 0;
  find_after(record(20), tare);
  EXPECT_FALSE(tare.after);
}

TEST(Drift, TheSlopeRunsFromTheBaselinesMiddleToTheStretchsMiddle) {
  Tare tare;
  tare.begin = 0;
  tare.end = 10;
  tare.offset = 1;
  tare.after = true;
  tare.after_begin = 90;
  tare.after_end = 100;
  tare.after_mean = 3;
  constexpr int32_t w = 100;
  // Middles 4.5 and 94.5: 2 N over 90 samples, 200 / 90 N/s at 100 Hz.
  EXPECT_DOUBLE_EQ(2.0 / 90, drift_slope(tare, w, 4.5));
  EXPECT_TRUE(tare.drift_removed);
  EXPECT_DOUBLE_EQ(200.0 / 90, tare.drift);
}

}  // namespace
}  // namespace korvel
