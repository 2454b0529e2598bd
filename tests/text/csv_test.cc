/*
 * Compares number text, field quoting and the conversions between Windows-1252 and UTF-8 with
 * tables of exact expected strings. Numbers without a table entry are tested by round trip, the
 * text being parsed back into the same double. The tests share no state, so they can run in any
 * order.
 */
#include "text/csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace korvel {

namespace {

TEST(CsvNumber, ShortestTextThatReadsBack) {
  struct Case {
    double x;
    const char* want;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {693.8653420000005, "693.8653420000005"},
      {405, "405"},
      {-2.5e-300, "-2.5e-300"},
      {1e21, "1e+21"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.want, csv_number(c.x));
  }
  // No text is given for these; strtod must return the same double. 0.1 + 0.2 may not become
  // "0.3", which reads back as a neighbouring value. 5e-324 and 1.797e308 are the smallest and
  // largest positive doubles.
  for (double x : {0.1 + 0.2, 1.0 / 3, 5e-324, 1.7976931348623157e308}) {
    EXPECT_EQ(x, std::strtod(csv_number(x).c_str(), nullptr));
  }
}

TEST(CsvText, QuotedOnlyWhenItMustBe) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"ensaio 1", "ensaio 1"},           {"a,b", "\"a,b\""}, {"diz \"oi\"", "\"diz \"\"oi\"\"\""},
      {"linha\nnova", "\"linha\nnova\""}, {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, csv_text(c.text));
  }
  // csv_record joins the fields as they come, so a text that may hold a comma goes through
  // csv_text first.
  EXPECT_EQ("a,\"b,c\",1\r\n", csv_record({"a", csv_text("b,c"), "1"}));
}

TEST(Windows1252, BothWays) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  };
  const Case cases[] = {
      {"caso", "caso"},
      {"ensaio \xE7\xE3o", "ensaio \xC3\xA7\xC3\xA3o"},  // "ensaio ção"
      {"\x80 10", "\xE2\x82\xAC 10"},                    // the euro sign of 0x80
      {"\xFF", "\xC3\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp1252);
    EXPECT_EQ(c.utf8, utf8_from_1252(c.cp1252));
    EXPECT_EQ(c.cp1252, windows1252_from_utf8(c.utf8));
  }
  EXPECT_EQ("\xEF\xBF\xBD", utf8_from_1252("\x81"));      // undefined in Windows-1252
  EXPECT_EQ("?", windows1252_from_utf8("\xE4\xB8\xAD"));  // a character it has no code for
  EXPECT_EQ("a?b", windows1252_from_utf8("a\xC3"
                                         "b"));               // a broken sequence
  EXPECT_EQ("?", windows1252_from_utf8("\xF0\x9F\x9A\x80"));  // four bytes
}

}  // namespace

}  // namespace korvel
