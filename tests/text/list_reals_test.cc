/*
 * Reads pairs of reals with read_reals and compares them bit for bit. Tables cover the separators,
 * the exponent forms, values spread over records and the tokens that must be refused. A random
 * test then takes strtod as the reference for 20000 generated decimals, with a fixed seed so that
 * a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/errors.h"
#include "text/list_input.h"

namespace korvel {

namespace {

// With == a lost sign on -0.0 would pass, since it equals 0.0; the bytes differ.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReadReals, Forms) {
  // clang-format off
  struct Case { const char* text; double first, second; };
  const Case cases[] = {
      {"1.5 2.5", 1.5, 2.5},
      {"  1.5,2.5 comentario", 1.5, 2.5},
      {"1.5 , 2.5", 1.5, 2.5},
      {"\t-0.0\t+7.", -0.0, 7.0},
      {".5 -.25", 0.5, -0.25},
      {"1.5/ 9\n2.5", 1.5, 2.5},          // the slash ends the values of its record
      {"1.5\n\n  2.5", 1.5, 2.5},         // blank records are passed over
      {"1e3 2D-1", 1000.0, 0.2},
      {"+1.5E+2 -2.5d0", 150.0, -2.5},
      {"123456789012345 0.000000000000001", 123456789012345.0, 1e-15},
      {"1234567890123456789 0.1000000000000000055511151231257827", 1234567890123456789.0, 0.1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    ListReader r("x", c.text);
    // No case expects -1, so an element left unwritten fails the comparison.
    double v[2] = {-1, -1};
    r.read_reals(v, 2);
    EXPECT_TRUE(same_bits(c.first, v[0])) << v[0];
    EXPECT_TRUE(same_bits(c.second, v[1])) << v[1];
  }
}

TEST(ReadReals, Unreadable) {
  for (const char* text : {"1.5x 2", "1 2.5x", "1 'a'", "1 --2", "1 .", "1 1e", "1 1.5.2"}) {
    SCOPED_TRACE(text);
    ListReader r("x", text);
    double v[2];
    EXPECT_THROW(r.read_reals(v, 2), FileError);
  }
}

// Decimal texts of every length and point position read exactly as strtod rounds them.
TEST(ReadReals, RoundCorrectly) {
  std::mt19937_64 gen(12345);
  std::string text;
  std::vector<double> want;
  for (int k = 0; k < 20000; ++k) {
    const int digits = 1 + static_cast<int>(gen() % 18);
    // The range is -1 to digits. For three digits, 0 gives ".123", 1 gives "1.23", and 3 gives
    // "123.", whose point is added after the loop.
    const int point = static_cast<int>(gen() % (digits + 2)) - 1;  // -1: no point
    std::string token = gen() % 3 == 0 ? "-" : "";
    for (int d = 0; d < digits; ++d) {
      if (d == point) token += '.';
      token += static_cast<char>('0' + gen() % 10);
    }
    if (point == digits) token += '.';
    want.push_back(std::strtod(token.c_str(), nullptr));
    // The leading 0 makes the generated token the second value of its record, so it is read after
    // a separator and ends at the line end.
    text += "0 " + token + "\r\n";
  }
  ListReader r("x", text);
  for (const double w : want) {
    double v[2];
    r.read_reals(v, 2);
    ASSERT_TRUE(same_bits(w, v[1])) << r.line() << ": " << w << " " << v[1];
  }
}

}  // namespace

}  // namespace korvel
