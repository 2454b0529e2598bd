// The fast digit paths against the exact library conversion, over millions of values.

#include "text/decimal_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace korvel {

namespace {

std::string library_scientific(double a, int p) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, p - 1);
  return std::string(buf, res.ptr);
}

std::string ours_scientific(double a, int p) {
  char digits[20];
  const int e = significant_digits(a, p, digits);
  std::string s(1, digits[0]);
  if (p > 1) s += "." + std::string(digits + 1, static_cast<std::size_t>(p - 1));
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
  return s + exp;
}

std::string library_fixed(double a, int d) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, d);
  return std::string(buf, res.ptr);
}

std::string ours_fixed(double a, int d) {
  char digits[340];
  int integer = 0;
  const int n = fixed_digits(a, d, digits, &integer);
  std::string s(digits, static_cast<std::size_t>(integer));
  if (d > 0) s += "." + std::string(digits + integer, static_cast<std::size_t>(n - integer));
  return s;
}

double random_value(std::mt19937_64& rng) {
  switch (rng() % 4) {
    case 0: {  // any bit pattern
      const uint64_t bits = rng();
      double x;
      std::memcpy(&x, &bits, sizeof x);
      return std::isfinite(x) ? std::fabs(x) : 1.0;
    }
    case 1:  // short decimals, where ties and near-ties are common
      return static_cast<double>(rng() % 2000000) / std::pow(10.0, static_cast<double>(rng() % 12));
    case 2:  // k + 1/2 at a binary scale: exact ties
      return (static_cast<double>(rng() % 100000) + 0.5) *
             std::ldexp(1.0, static_cast<int>(rng() % 40) - 30);
    default: {  // the magnitudes the reports show
      std::uniform_real_distribution<double> u(-12, 12);
      return std::pow(10.0, u(rng));
    }
  }
}

TEST(DecimalDigits, SignificantDigitsMatchTheLibrary) {
  std::mt19937_64 rng(2026);
  for (int i = 0; i < 1000000; ++i) {
    const double a = random_value(rng);
    for (int p : {2, 3, 6, 7, 8, 15, 16}) {
      ASSERT_EQ(library_scientific(a, p), ours_scientific(a, p)) << a << " p=" << p;
    }
  }
}

// Sixteen digits, where the scaled value comes near 2^53: exact ties (n + 1/2 below 2^52) and
// values a rounding away from a tie at every scale the list-directed reals use.
TEST(DecimalDigits, SixteenDigitsAtTiesAndNearTies) {
  std::mt19937_64 rng(16);
  std::uniform_int_distribution<uint64_t> n16(1000000000000000, 9999999999999999);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t n = n16(rng);
    const double tie = static_cast<double>(n % (1ull << 52)) + 0.5;
    ASSERT_EQ(library_scientific(tie, 16), ours_scientific(tie, 16)) << tie;
    const double near =
        (static_cast<double>(n) + 0.5) / std::pow(10.0, static_cast<double>(i % 23));
    for (double a : {near, std::nextafter(near, 0.0), std::nextafter(near, 1e300)}) {
      ASSERT_EQ(library_scientific(a, 16), ours_scientific(a, 16)) << a;
    }
  }
  // Just below a power of ten the scaled value can round up to 10^16 and still have 16 nines.
  for (int k = -9; k <= 18; ++k) {
    double a = std::pow(10.0, k);
    for (int step = 0; step < 8; ++step) {
      a = std::nextafter(a, 0.0);
      for (int p = 14; p <= 17; ++p)
        ASSERT_EQ(library_scientific(a, p), ours_scientific(a, p)) << a;
    }
  }
}

TEST(DecimalDigits, FixedDigitsMatchTheLibrary) {
  std::mt19937_64 rng(1231);
  for (int i = 0; i < 1000000; ++i) {
    double a = random_value(rng);
    if (a > 1e30) a = std::fmod(a, 1e6);
    for (int d : {0, 1, 3, 7, 10}) {
      ASSERT_EQ(library_fixed(a, d), ours_fixed(a, d)) << a << " d=" << d;
    }
  }
}

}  // namespace

}  // namespace korvel
