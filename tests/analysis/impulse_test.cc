/*
 * Checks the trapezoid impulse of each sampling interval and their total over a window. Ii(i)
 * belongs to the interval that ends at sample i and is computed over the whole record; It adds
 * those from i_ti to i_tf.
 */
#include "analysis/impulse.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/window_fixture.h"

namespace korvel {

namespace {

TEST(Impulse, IntervalsAndTotal) {
  // w = 8: 0.5 * dt = 1/16, so every term is exact.
  struct Case {
    const char* what;
    std::vector<double> F;
    int32_t i_ti, i_tf;
    double It;
  };
  // clang-format off
  const Case cases[] = {
      {"one sample", {5}, 1, 1, 0},
      {"constant, i_ti >= 2: F dt (i_tf - i_ti + 1)", {4, 4, 4, 4, 4, 4, 4}, 3, 6, 4 * 0.125 * 4},
      {"constant, i_ti = 1: F dt (i_tf - 1)", {4, 4, 4, 4, 4, 4, 4}, 1, 6, 4 * 0.125 * 5},
      {"i_tf < i_ti", {4, 4, 4, 4}, 3, 2, 0},
      {"the interval ending at i_ti counts", {0, 8, 24, 8}, 2, 3, 0.5 + 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowBench b(c.F, 8);
    b.run.win.i_ti = c.i_ti;
    b.run.win.i_tf = c.i_tf;
    integrate_impulse(b.run, b.log);
    EXPECT_EQ(c.It, b.run.imp.It);
    ASSERT_EQ(static_cast<int>(c.F.size()), b.run.s.Ii.size());
    // No interval ends at the first sample, which is why a window from 1 to 6 sums five terms.
    EXPECT_EQ(0.0, b.run.s.Ii(1));
    for (int32_t i = 2; i <= b.run.rec.nc; ++i) {
      // For samples 8 and 24, (8 + 24) / 16 = 2.
      EXPECT_EQ((c.F[i - 2] + c.F[i - 1]) / 16, b.run.s.Ii(i)) << i;
    }
    // clang-format off
    EXPECT_EQ(" vai come\xE7" "ar o c\xE1" "lculo de Ii e It\r\n", b.log.contents());
    // clang-format on
  }
}

}  // namespace

}  // namespace korvel
