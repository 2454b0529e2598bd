#include "input/pressure_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvel {

namespace {

TEST(ThirdNumber, SeparatorsOfTheRecordReading) {
  struct Case {
    const char* line;
    bool found;
    double want;
  };
  // clang-format off
  const Case cases[] = {
      {"0.01 12.5 350000", true, 350000},
      {"0.01,12.5,3.5E5", true, 350000},
      {"0.01, 12.5 ,\t3.5D5 7", true, 350000},   // blanks around a comma, a tab, a fourth value
      {"0.01 12.5", false, 0},                   // two columns
      {"0.01 12.5 / 350000", false, 0},          // a slash ends the values of the line
      {"0.01 12.5 abc", false, 0},               // not a number
      {"0.01 12.5 1e999", false, 0},             // beyond the double range
      {"", false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    double P = -1;
    EXPECT_EQ(c.found, third_number(c.line, P));
    if (c.found) {
      EXPECT_EQ(c.want, P);
    }
  }
}

TEST(ScanThirdNumbers, CountsTheLinesWithOne) {
  const std::string bytes = "0 1 2\r\n0 1\n0 1 3\n0 1 4";  // CR LF, a line without, no last end
  std::vector<double> Pm(4);
  EXPECT_EQ(3, scan_third_numbers(bytes, 4, Pm.data()));
  EXPECT_EQ(2, Pm[0]);
  EXPECT_TRUE(std::isnan(Pm[1]));
  EXPECT_EQ(3, Pm[2]);
  EXPECT_EQ(4, Pm[3]);
}

TEST(ScanThirdNumbers, LongRecordOnWorkerThreads) {
  // Enough lines for the threaded pass; every 1000th line has no third number.
  const int n = 200000;
  std::string bytes;
  for (int k = 0; k < n; ++k) {
    bytes += "0.5 10";
    if (k % 1000 != 7) bytes += " " + std::to_string(k);
    bytes += "\n";
  }
  std::vector<double> Pm(n);
  EXPECT_EQ(n - n / 1000, scan_third_numbers(bytes, n, Pm.data()));
  EXPECT_EQ(123456, Pm[123456]);
  EXPECT_TRUE(std::isnan(Pm[1007]));
}

}  // namespace

}  // namespace korvel
