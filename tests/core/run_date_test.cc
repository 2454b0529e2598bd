#include "core/run_date.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Moments whose calendar date is known: the epoch, a leap day, the end of a year.
TEST(RunDate, MomentsInUtc) {
  struct Case {
    std::time_t moment;
    const char* text;
  };
  const Case cases[] = {
      {0, "01/01/1970 00:00 UTC"},
      {951782400 + 13 * 3600 + 7 * 60 + 59, "29/02/2000 13:07 UTC"},
      {1700000000, "14/11/2023 22:13 UTC"},
      {1735689599, "31/12/2024 23:59 UTC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, date_text(c.moment, true));
  }
}

}  // namespace
}  // namespace korvel
