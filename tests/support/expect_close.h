#pragma once
// One closeness check for computed reals.
//
// The tolerance rule: the check is relative to the expected value, |got - want| <= relative |want|.
// The default, 1e-13, is for expectations worked out independently (by hand, or in Python doubles)
// with the same formulas in another order of operations: a few roundings apart, below the 16
// digits the reports print yet far above any real fault, iterated solves included. A looser
// tolerance is passed only where the expected value itself is known to fewer digits, and the
// call says why. Equal values pass, infinities and NaN included.

#include <gtest/gtest.h>

#include <cmath>

namespace korvel {

inline void expect_close(double want, double got, double relative = 1e-13) {
  if (want == got || (std::isnan(want) && std::isnan(got))) return;
  EXPECT_NEAR(want, got, relative * std::fabs(want));
}

}  // namespace korvel
