/*
 * Checks the filling of zero runs that have a nonzero sample on both sides within a window: they
 * become a straight line between those neighbours. Hand-made examples and the limit of 10000
 * passes come first; then random records are compared bit for bit with fill_by_passes, a plain
 * reference that rescans the window before each fill.
 */
#include "analysis/fill_gaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace korvel {

namespace {

Series series(const std::vector<double>& v) {
  Series s(static_cast<int>(v.size()));
  for (int i = 1; i <= s.size(); ++i) s(i) = v[static_cast<std::size_t>(i - 1)];
  return s;
}
std::vector<double> values(const Series& s) {
  std::vector<double> v;
  for (int i = 1; i <= s.size(); ++i) v.push_back(s(i));
  return v;
}

TEST(FillGaps, Examples) {
  struct Case {
    const char* what;
    std::vector<double> F;
    int32_t i_ti, i_tf;
    std::vector<double> want;
  };
  // clang-format off
  const Case cases[] = {
      {"two zeros", {10, 0, 0, 40}, 1, 4, {10, 20, 30, 40}},
      {"leading zeros stay", {0, 0, 5, 0, 7}, 1, 5, {0, 0, 5, 6, 7}},
      {"zeros reaching i_tf stay", {0, 10, 0, 40, 0, 0}, 2, 6, {0, 10, 25, 40, 0, 0}},
      {"outside the window untouched", {0, 10, 0, 40, 0, 9}, 2, 4, {0, 10, 25, 40, 0, 9}},
      {"i_tf = i_ti", {10, 0, 20}, 2, 2, {10, 0, 20}},
      {"empty window", {10, 0, 20}, 3, 1, {10, 0, 20}},
      {"left to right", {8, 0, 4, 0, 0, 1}, 1, 6, {8, 6, 4, 3, 2, 1}},
      // The refilled run gives 0 again in its middle and is filled anew in every one of the
      // 10000 passes; the run to its right is never reached.
      {"a run that refills itself", {-1, 0, 1, 0, 0, 5}, 1, 6, {-1, 0, 1, 0, 0, 5}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Series F = series(c.F);
    fill_gaps(F, c.i_ti, c.i_tf);
    EXPECT_EQ(c.want, values(F));
  }
}

TEST(FillGaps, TenThousandPassesAtMost) {
  // 10002 single-sample gaps between 10 and 30: the first 10000 are filled to 20.
  std::vector<double> F;
  // Each round adds two gaps, so gap k sits at sample 2k, counted from 1, and the closing 10
  // bounds the last one, at 20004.
  for (int k = 0; k < 5001; ++k) F.insert(F.end(), {10, 0, 30, 0});
  F.push_back(10);
  Series s = series(F);
  fill_gaps(s, 1, s.size());
  EXPECT_EQ(20.0, s(2));
  EXPECT_EQ(20.0, s(2 * 10000));  // gap 10000
  EXPECT_EQ(0.0, s(2 * 10001));
  EXPECT_EQ(0.0, s(2 * 10002));
}

// The filling as the rules state it: every pass scans the window from its start.
void fill_by_passes(std::vector<double>& F, int i_ti, int i_tf) {
  auto at = [&](int i) -> double& { return F[static_cast<std::size_t>(i - 1)]; };
  for (int pass = 0; pass < 10000; ++pass) {
    int a = 0, b = 0;
    // Starting one past i_ti keeps at(j - 1) inside the window. Samples count from 1, so 0 in a or
    // b can mean "not found".
    for (int j = i_ti + 1; j <= i_tf; ++j) {
      if (a == 0 && at(j) == 0 && at(j - 1) != 0) {
        a = j - 1;
      } else if (a != 0 && at(j) != 0 && at(j - 1) == 0) {
        b = j;
        break;
      }
    }
    // Zeros that reach i_tf leave b at 0 and end the filling.
    if (a == 0 || b == 0) return;
    const double Fa = at(a), Fb = at(b);
    // Both ends are rewritten too, and rounding can change the right one: from Fa = 1e300 to Fb =
    // 2, (Fb - Fa) + Fa gives 0, a new zero for the next pass to see.
    for (int m = a; m <= b; ++m) {
      at(m) = ((static_cast<double>(m) - a) / (static_cast<double>(b) - a)) * (Fb - Fa) + Fa;
    }
  }
}

TEST(FillGaps, SameAsPassesFromTheStart) {
  std::mt19937 gen(7);
  // A third of the entries are zeros, to make gaps common. Pairs such as -2 and 2 interpolate to 0
  // again, and the huge values provoke rounding.
  const double pool[] = {0, 0, 0, 0, 1.5, -2, 2, 7, 3.25, -0.1, 1e300, -1e300};
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 2 + static_cast<int>(gen() % 60);
    std::vector<double> F(static_cast<std::size_t>(n));
    for (double& x : F) x = pool[gen() % std::size(pool)];
    const int i_ti = 1 + static_cast<int>(gen() % n);
    // Drawn independently of i_ti, so it may fall below it and give an empty window.
    const int i_tf = 1 + static_cast<int>(gen() % n);
    std::vector<double> want = F;
    fill_by_passes(want, i_ti, i_tf);
    Series s = series(F);
    fill_gaps(s, i_ti, i_tf);
    const std::vector<double> got = values(s);
    SCOPED_TRACE(testing::PrintToString(F) + " " + std::to_string(i_ti) + ".." +
                 std::to_string(i_tf));
    // Comparing bytes also tells -0.0 from 0.0, which == would not.
    ASSERT_EQ(0, std::memcmp(want.data(), got.data(), want.size() * sizeof(double)))
        << testing::PrintToString(want) << "\n"
        << testing::PrintToString(got);
  }
}

}  // namespace

}  // namespace korvel
