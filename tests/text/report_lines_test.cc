/*
 * Pins the exact text the report helpers build: padding to a column width, a fixed-width exponent
 * field, and the CR LF line ends that an in-memory Output collects.
 */
#include "text/report_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

using namespace report_columns;

TEST(ReportColumns, PadsShortTextsAndKeepsLongOnesWhole) {
  EXPECT_EQ("ab   ", left("ab", 5));
  EXPECT_EQ("   ab", right("ab", 5));
  EXPECT_EQ("abcdef", left("abcdef", 5));
  EXPECT_EQ("abcdef", right("abcdef", 5));
  EXPECT_EQ("abcde", right("abcde", 5));
}

TEST(ReportColumns, AFigureFillsItsFieldInExponentForm) {
  // 1234.5 with six decimals: 1.234500 times ten to the third.
  EXPECT_EQ("   1.234500E+03", exponent(1234.5));
  // The minus sign has to take the place of a padding blank, or negative figures would shift the
  // columns after them.
  EXPECT_EQ(static_cast<std::size_t>(kField), exponent(-0.5).size());
}

TEST(ReportColumns, ASectionIsItsTitleBetweenTwoEmptyLinesEachSide) {
  Output out = Output::memory();
  section(out, "T");
  line(out, "x");
  const std::string contents = out.contents();
  EXPECT_EQ("\r\n\r\nT\r\n\r\n\r\nx\r\n", contents);
}

}  // namespace
}  // namespace korvel
