/*
 * Checks the fixed, exponent, integer, list and plain forms of numbers against exact text. The
 * small helpers turn the functions that write into a caller's buffer into ones that return a
 * string, so the tables can compare whole fields, blanks included. The cases sit mostly at the
 * edges: ties, carries into a new digit, fields too narrow, signed zero, infinities and NaN.
 */
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace korvel {

namespace {

std::string fixed(int w, int d, double x) {
  // The string has exactly w characters, and the '?' filling shows up in the comparison wherever
  // put_fixed leaves a position unwritten.
  std::string s(static_cast<std::size_t>(w), '?');
  put_fixed(s.data(), w, d, x);
  return s;
}
std::string expo(int w, int d, double x) {
  std::string s(static_cast<std::size_t>(w), '?');
  put_exponent(s.data(), w, d, x);
  return s;
}
std::string integer(int w, int64_t v) {
  std::string s(static_cast<std::size_t>(w), '?');
  put_integer(s.data(), w, v);
  return s;
}
std::string list_real(double x) {
  // The list form takes no width from the caller; the buffer must hold kListRealWidth characters.
  std::string s(kListRealWidth, '?');
  put_list_real(s.data(), x);
  return s;
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PutFixed, Shapes) {
  // clang-format off
  struct Case { int w, d; double x; const char* want; };
  // 0.25 and 0.75 are exact in binary, so at one decimal they are true ties and go to the even
  // digits 2 and 8. With no decimals the point is still written, as in " 2.". An infinity is
  // shortened when the full word does not fit: "-Infinity" needs 9 characters, so a width of 8
  // gets "-Inf", and a width of 2 gets asterisks.
  const Case cases[] = {
      {12, 7, 0.5, "   0.5000000"},
      {12, 7, 1.25, "   1.2500000"},
      {12, 7, -0.5, "  -0.5000000"},
      {12, 7, -1e-9, "   0.0000000"},   // rounds to zero: no minus sign
      {12, 7, -0.0, "   0.0000000"},
      {5, 3, -0.5, "-.500"},             // no room for the zero
      {4, 3, 0.5, ".500"},
      {12, 7, 9999.9999999, "9999.9999999"},
      {12, 7, 9999.99999996, "************"},  // rounds up to five integer digits
      {12, 7, 10000.0, "************"},
      {12, 7, 0.02, "   0.0200000"},
      {6, 1, 0.25, "   0.2"},            // exact tie goes to even
      {6, 1, 0.75, "   0.8"},
      {6, 1, 2.5, "   2.5"},
      {3, 0, 2.5, " 2."},
      {3, 0, 3.5, " 4."},
      {12, 7, kInf, "    Infinity"},
      {12, 7, -kInf, "   -Infinity"},
      {8, 2, -kInf, "    -Inf"},
      {3, 1, kInf, "Inf"},
      {2, 1, kInf, "**"},
      {12, 7, kNaN, "         NaN"},
      {2, 1, kNaN, "**"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.want, fixed(c.w, c.d, c.x));
  }
}

TEST(PutExponent, Shapes) {
  // clang-format off
  struct Case { int w, d; double x; const char* want; };
  // An exponent of three digits takes the place of the E, so "-100" is as wide as "E-10" and the
  // columns keep their width. The sign counts towards the width: -1.0 with two decimals needs the
  // 9 characters of "-1.00E+00", so a width of 7 is filled with asterisks.
  const Case cases[] = {
      {15, 6, 125.0, "   1.250000E+02"},
      {15, 6, -0.125, "  -1.250000E-01"},
      {15, 6, 0.0, "   0.000000E+00"},
      {15, 6, -0.0, "   0.000000E+00"},
      {15, 6, 1e-100, "   1.000000-100"},
      {15, 6, 1.5e200, "   1.500000+200"},
      {15, 6, 9.9999999, "   1.000000E+01"},  // rounding carries into the exponent
      {15, 6, 9.9999999e99, "   1.000000+100"},
      {10, 2, 12.5, "  1.25E+01"},
      {13, 5, 0.5, "  5.00000E-01"},
      {10, 1, 0.125, "   1.2E-01"},          // half-way goes to even
      {10, 1, 0.375, "   3.8E-01"},
      {15, 7, 1.0, "  1.0000000E+00"},
      {25, 15, 1.0, "    1.000000000000000E+00"},
      {10, 2, -1.7976931348623157e308, " -1.80+308"},
      {15, 6, 1.7976931348623157e308, "   1.797693+308"},
      {15, 6, 4.9406564584124654e-324, "   4.940656-324"},
      {8, 2, 1.0, "1.00E+00"},
      {7, 2, -1.0, "*******"},
      {15, 6, kNaN, "            NaN"},
      {15, 6, -kInf, "      -Infinity"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.want, expo(c.w, c.d, c.x));
  }
}

TEST(PutInteger, Shapes) {
  EXPECT_EQ("    5", integer(5, 5));
  EXPECT_EQ("    0", integer(5, 0));
  EXPECT_EQ("  -42", integer(5, -42));
  EXPECT_EQ("**", integer(2, 100));
  // The minus sign needs a column too: -10 takes three, one more than the field has.
  EXPECT_EQ("**", integer(2, -10));
  EXPECT_EQ(" -2147483648", integer(12, -2147483648LL));
}

TEST(PutListReal, Shapes) {
  // clang-format off
  struct Case { double x; const char* want; };
  // In the fixed form the point moves so that 15 significant digits remain: 1.0 shows 14 decimals
  // and 12.5 shows 13. Zero, 0.01 and 1e15 take the exponent form, with 16 digits and a
  // three-digit exponent. Doubles near 1e16 are 2 apart, so the literal 9999999999999999.0 is
  // already 1e16 before the call.
  const Case cases[] = {
      {1.0, "   1.00000000000000     "},
      {12.5, "   12.5000000000000     "},
      {-2.5, "  -2.50000000000000     "},
      {0.5, "  0.500000000000000     "},
      {0.1, "  0.100000000000000     "},
      {0.0, "  0.000000000000000E+000"},
      {0.01, "  1.000000000000000E-002"},
      {1e15, "  1.000000000000000E+015"},
      {999999999999999.0, "   999999999999999.     "},  // 15 integer digits keep the point
      {9999999999999999.0, "  1.000000000000000E+016"},
      {0.09999999999999999, "  0.100000000000000     "},  // rounds up into the fixed range
      {-1e-300, " -1.000000000000000E-300"},
      {kInf, "                Infinity"},
      {-kInf, "               -Infinity"},
      {kNaN, "                     NaN"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.want, list_real(c.x));
  }
}

// Plain decimals for the header of a motor file: 29 124 0 0.0895 0.1665.
TEST(PlainNumber, Shapes) {
  // clang-format off
  struct Case { double x; int p; const char* want; };
  // p counts significant digits, not decimals, and zeros at the end of the fraction are dropped.
  // 1234567 at six digits rounds to 123457 and gets a zero to keep its magnitude, giving
  // "1234570". Small values stay free of an exponent, as 1e-7 shows, and the tie 2.5 at one digit
  // goes to the even 2.
  const Case cases[] = {
      {29, 6, "29"},          {124, 6, "124"},           {0, 6, "0"},
      {-0.0, 6, "0"},         {0.0895, 6, "0.0895"},     {0.1665, 6, "0.1665"},
      {0.86, 6, "0.86"},      {-1.5, 6, "-1.5"},         {38.1, 6, "38.1"},
      {1234567, 6, "1234570"}, {0.000012345, 3, "0.0000123"}, {2.5, 1, "2"},
      {9.9999999, 6, "10"},   {1e-7, 6, "0.0000001"},    {1.0 / 3, 6, "0.333333"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(c.want, plain_number(c.x, c.p));
  }
  EXPECT_EQ("NaN", plain_number(std::nan(""), 6));
  EXPECT_EQ("-Infinity", plain_number(-HUGE_VAL, 6));
}

}  // namespace

}  // namespace korvel
