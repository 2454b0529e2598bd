#include "core/open_files.h"

#include <gtest/gtest.h>

namespace korvel {

namespace {

TEST(OpenFiles, FewerJobsUnderALowLimit) {
  struct Case {
    int jobs;
    std::size_t limit, per_job, reserve;
    int allowed;
  };
  const Case cases[] = {
      {8, 0, 4, 16, 8},     // no limit
      {8, 1024, 4, 16, 8},  // (1024 - 16) / 4 = 252 of them could run
      {8, 32, 4, 16, 4},    // (32 - 16) / 4
      {8, 35, 4, 16, 4},    // 19 / 4, rounded down
      {8, 20, 4, 16, 1},    // room for one
      {8, 12, 4, 16, 1},    // not even that: one at a time all the same
      {1, 12, 4, 16, 1},    // one asked
      {0, 1024, 4, 16, 1},  // never none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jobs << " jobs, limit " << c.limit);
    EXPECT_EQ(c.allowed, jobs_within_open_files(c.jobs, c.limit, c.per_job, c.reserve));
  }
}

}  // namespace

}  // namespace korvel
