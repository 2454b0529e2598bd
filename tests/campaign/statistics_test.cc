/*
 * Compares the per-figure statistics that compare_firings draws from a list of firings with values
 * worked by hand. with_it builds firings that carry the kIt figure alone, and a test adds kPmaxM
 * where it needs a second one. The results come one per figure, and inside each the deviation and
 * the mark are indexed by the firing's place in the input.
 */
#include "campaign/statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/expect_close.h"

namespace korvel {

namespace {

Firing with_it(double It) {
  Firing f;
  f.value[kIt] = It;
  return f;
}

// 1, 2, 3, 4, 10: mean 4, squares 9 + 4 + 1 + 0 + 36 = 50, sample deviation sqrt(50/4).
TEST(CompareFirings, MeanDeviationAndSpread) {
  std::vector<Firing> firings;
  for (double x : {1.0, 2.0, 3.0, 4.0, 10.0}) firings.push_back(with_it(x));
  const std::vector<FigureStats> stats = compare_firings(firings);
  ASSERT_EQ(1u, stats.size());  // only the figure the firings have
  const FigureStats& st = stats[0];
  EXPECT_EQ(kIt, st.figure);
  EXPECT_EQ(5, st.n);
  EXPECT_EQ(4, st.mean);
  expect_close(std::sqrt(12.5), st.sd);
  // The spread is sd as a percentage of the mean: 100 sd / 4 = 25 sd.
  expect_close(std::sqrt(12.5) * 25, st.cv);
  const double want[] = {-75, -50, -25, 0, 150};
  for (int j = 0; j < 5; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(want[j], st.deviation[static_cast<std::size_t>(j)]);
    EXPECT_FALSE(st.marked[static_cast<std::size_t>(j)]);  // five can never be two away
  }
}

// Nine firings at 10 and one at 20: mean 11, squares 9 + 81 = 90, sd sqrt(10); the one at 20 is
// 9 away, more than 2 sqrt(10) = 6.32.
TEST(CompareFirings, MarksAFiringTwoDeviationsAway) {
  std::vector<Firing> firings(9, with_it(10));
  firings.push_back(with_it(20));
  const FigureStats st = compare_firings(firings)[0];
  EXPECT_EQ(11, st.mean);
  expect_close(std::sqrt(10.0), st.sd);
  for (std::size_t j = 0; j < 10; ++j) EXPECT_EQ(j == 9, st.marked[j]) << j;
}

// A firing without the figure keeps its slot with an empty deviation, while n and the mean count
// only the others: (20 + 30) / 2 = 25, and the first lies (20 - 25) / 25 = -20 % from it.
TEST(CompareFirings, FiringsWithoutAFigureAreLeftOutOfIt) {
  std::vector<Firing> firings = {with_it(1), with_it(3), with_it(5)};
  firings[0].value[kPmaxM] = 20;
  firings[2].value[kPmaxM] = 30;
  const std::vector<FigureStats> stats = compare_firings(firings);
  ASSERT_EQ(2u, stats.size());
  const FigureStats& p = stats[1];
  EXPECT_EQ(kPmaxM, p.figure);
  EXPECT_EQ(2, p.n);
  EXPECT_EQ(25, p.mean);
  EXPECT_FALSE(p.deviation[1].has_value());
  EXPECT_EQ(-20, p.deviation[0]);
}

// The sample deviation divides by n - 1, here zero, so sd is NaN, and a NaN must not mark the
// firing.
TEST(CompareFirings, OneFiringHasNoSpread) {
  const FigureStats st = compare_firings({with_it(7)})[0];
  EXPECT_EQ(7, st.mean);
  EXPECT_TRUE(std::isnan(st.sd));
  EXPECT_EQ(0, st.deviation[0]);
  EXPECT_FALSE(st.marked[0]);
}

}  // namespace

}  // namespace korvel
