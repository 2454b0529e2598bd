/*
 * Feeds short texts held in memory to a ListReader and compares the values, line numbers and
 * errors that come back. A reader keeps its place between calls, so the order of the reads decides
 * which record supplies a value. Unreadable input and an early end both arrive as FileError, told
 * apart by its kind.
 */
#include "text/list_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/errors.h"

namespace korvel {

namespace {

// The fixed name comes back as FileError::path, which the test of unreadable values compares.
ListReader reader(const std::string& bytes) { return ListReader("f.txt", bytes); }

TEST(ReadList, FirstValueOfEachLine) {
  // clang-format off
  struct Case { const char* bytes; double want; };
  // A comma separates values and is not a decimal mark, so "1,5" gives 1 and leaves the 5 unread.
  const Case cases[] = {
      {"0.5 comentario\n", 0.5},
      {"1,5\n", 1.0},
      {"  2\n", 2.0},
      {"1.5E-3\n", 1.5e-3},
      {".5\n", 0.5},
      {"1.5D0\n", 1.5},
      {"1.5d2\n", 150.0},
      {"-2.5e+1\n", -25.0},
      {"+3.\n", 3.0},
      {"\n\n  \n7\n", 7.0},  // blank lines are passed over
      {"\t8\r\n", 8.0},
      {"9", 9.0},            // a last line without a line end is a record
      {"4/5\n", 4.0},
      {"1e-400\n", 0.0},     // underflow reads as zero
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ListReader r = reader(c.bytes);
    EXPECT_EQ(c.want, r.read_real());
  }
}

TEST(ReadList, EachReadBeginsANewRecord) {
  // The first call takes 1 and drops the rest of its record, so the second returns 4 and not 2.
  ListReader r = reader("1 2 3\n4, 5\n");
  EXPECT_EQ(1.0, r.read_real());
  EXPECT_EQ(4.0, r.read_real());
}

TEST(ReadList, ValuesContinueOnTheNextRecord) {
  ListReader r = reader("1\n\n2 3\n");
  double v[2];
  r.read_reals(v, 2);
  EXPECT_EQ(1.0, v[0]);
  EXPECT_EQ(2.0, v[1]);
  EXPECT_EQ(1, r.first_short_line());
  EXPECT_EQ(3, r.line());
}

TEST(ReadList, Texts) {
  // clang-format off
  struct Case { const char* bytes; std::size_t length; const char* want; };
  // Without quotes a text ends at a blank, comma or slash; quotes keep these. The length cuts what
  // is longer, and a quote left open runs to the end of its record.
  const Case cases[] = {
      {"motor 1\n", 90, "motor"},
      {"'motor 1'\n", 90, "motor 1"},
      {"\"a, b/c\" x\n", 90, "a, b/c"},
      {"'it''s'\n", 90, "it's"},
      {"dados/teste.txt\n", 90, "dados"},
      {"a,b\n", 90, "a"},
      {"abcdefgh\n", 5, "abcde"},
      {"'sem fim\n", 90, "sem fim"},
      {"Caso\xE9\n", 90, "Caso\xE9"},  // bytes come back unchanged
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ListReader r = reader(c.bytes);
    EXPECT_EQ(c.want, r.read_text(c.length));
  }
}

TEST(ReadList, Integers) {
  ListReader r = reader("12\n-7 x\n+3\n2147483647\n-2147483648\n");
  EXPECT_EQ(12, r.read_integer());
  EXPECT_EQ(-7, r.read_integer());
  EXPECT_EQ(3, r.read_integer());
  EXPECT_EQ(2147483647, r.read_integer());
  EXPECT_EQ(-2147483648, r.read_integer());
}

TEST(ReadList, UnreadableValuesNameFileLineAndText) {
  // clang-format off
  struct Case { const char* bytes; bool integer; long line; const char* text; };
  // A point or an exponent makes an integer unreadable even when its value is whole, as in "1000."
  // and "1e5". Bytes that can't be printed are reported as \x escapes.
  const Case cases[] = {
      {"2.0\n", true, 1, "2.0"},
      {"1000.\n", true, 1, "1000."},
      {"\n12345678901\n", true, 2, "12345678901"},
      {"1e5\n", true, 1, "1e5"},
      {"abc\n", false, 1, "abc"},
      {"1e400\n", false, 1, "1e400"},
      {"NaN\n", false, 1, "NaN"},
      {"Inf\n", false, 1, "Inf"},
      {"1.5.2\n", false, 1, "1.5.2"},
      {"1e\n", false, 1, "1e"},
      {"-\n", false, 1, "-"},
      {"\x01\xFF\n", false, 1, "\\x01\\xFF"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ListReader r = reader(c.bytes);
    try {
      if (c.integer) {
        r.read_integer();
      } else {
        r.read_real();
      }
      // Reached only when the read returned a value; ADD_FAILURE records this without throwing, so
      // the loop goes on to the next case.
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(FileError::Kind::unreadable, e.kind);
      EXPECT_EQ("f.txt", e.path);
      EXPECT_EQ(c.line, e.line);
      EXPECT_EQ(c.text, e.text);
    }
  }
}

TEST(ReadList, EndOfFileBeforeTheValue) {
  // The first two inputs hold no value, so the first read throws; the last two supply 1 and fail
  // on the second read.
  for (const char* bytes : {"", "\n", "1\n", "1\n  \n"}) {
    SCOPED_TRACE(bytes);
    ListReader r = reader(bytes);
    try {
      r.read_real();
      r.read_real();
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(FileError::Kind::ended_early, e.kind);
    }
  }
}

}  // namespace

}  // namespace korvel
