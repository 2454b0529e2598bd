#include "reports/eng_file.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// The time shows milliseconds at the least, one decimal more for each tenfold finer sample
// interval, and nine decimals at the most.
TEST(EngTime, DecimalsFollowTheSampleInterval) {
  struct Case {
    double dt;
    int decimals;
  };
  const Case cases[] = {{0.01, 3}, {0.001, 3}, {0.0005, 4}, {0.0001, 4},
                        {2e-5, 5}, {1e-7, 7},  {1e-12, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    EXPECT_EQ(c.decimals, time_decimals(c.dt));
  }
}

}  // namespace
}  // namespace korvel
