#include "importer/source_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvel {
namespace {

// The clock of a stand file from its times, by hand. A board that alternates intervals of 1/60
// and 1/100 s (80 samples per second with a spread of 20, as common amplifiers deliver them):
// 2n intervals, median (1/60 + 1/100) / 2 = 1/75 s, lowest rate 60 Hz, rates 60 and 100 in
// equal numbers, whose standard deviation (n - 1 in the divisor) is 20 sqrt(2n / (2n - 1)). One
// more interval, the longest, makes the median 1/60 s: of 5/75 s (4 median intervals) it is a
// gap, and the longest that is not one still gives 60 Hz; of 2.9/75 s (2.3) it is none, and
// the lowest rate is its own.
TEST(SourceClock, MedianLowestSpreadAndGapsByHand) {
  const int n = 50;
  struct Case {
    const char* what;
    double extra;  // one more interval at the end [s], 0 for none
    long gaps;
  };
  const Case cases[] = {{"jitter", 0, 0}, {"a gap", 5.0 / 75, 1}, {"no gap", 2.9 / 75, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> t = {0};
    for (int k = 0; k < 2 * n; ++k) t.push_back(t.back() + (k % 2 == 0 ? 1 / 60.0 : 1 / 100.0));
    if (c.extra > 0) t.push_back(t.back() + c.extra);
    const SourceClock clock = source_clock(t);
    const long m = static_cast<long>(t.size()) - 1;
    EXPECT_EQ(m, clock.intervals);
    EXPECT_EQ(c.gaps, clock.gaps);
    if (c.extra == 0) {
      EXPECT_NEAR(75, clock.median_rate, 1e-9);
      EXPECT_NEAR(20 * std::sqrt(2.0 * n / (2 * n - 1)), clock.rate_sd, 1e-9);
    }
    EXPECT_NEAR(c.gaps > 0 || c.extra == 0 ? 60 : 75 / 2.9, clock.lowest_rate, 1e-9);
    EXPECT_NEAR(c.gaps > 0 ? 5.0 / 75 : 0, clock.longest_gap, 1e-12);
  }
}

// Fewer than two times: no rate; the samples within a stretch, both ends included.
TEST(SourceClock, FewTimesAndSamplesWithin) {
  EXPECT_TRUE(std::isnan(source_clock(std::vector<double>{1.0}).median_rate));
  const std::vector<double> t = {0, 0.1, 0.2, 0.3, 0.4};
  EXPECT_EQ(3, samples_within(t, 0.1, 0.3));
  EXPECT_EQ(0, samples_within(t, 0.45, 0.5));
  EXPECT_EQ(5, samples_within(t, -1, 1));
}

}  // namespace
}  // namespace korvel
