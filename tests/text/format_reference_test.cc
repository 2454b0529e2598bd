// Cross-check of the number fields against an independent exact decimal expansion of each double.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/number_format.h"

namespace korvel {

namespace {

// The exact decimal expansion of a finite positive double: digits and the position of the
// decimal point (value = 0.digits * 10^point).
struct Decimal {
  std::string digits;
  int point = 0;
};

// Multiplies a little-endian base-1e9 number by a small factor.
void multiply(std::vector<uint32_t>& n, uint64_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : n) {
    const uint64_t v = limb * factor + carry;
    limb = static_cast<uint32_t>(v % 1000000000u);
    carry = v / 1000000000u;
  }
  while (carry) {
    n.push_back(static_cast<uint32_t>(carry % 1000000000u));
    carry /= 1000000000u;
  }
}

std::string to_string(const std::vector<uint32_t>& n) {
  std::string s = std::to_string(n.back());
  for (std::size_t i = n.size() - 1; i-- > 0;) {
    std::string part = std::to_string(n[i]);
    s += std::string(9 - part.size(), '0') + part;
  }
  return s;
}

Decimal exact(double x) {
  int e2 = 0;
  const double fraction = std::frexp(x, &e2);  // x = fraction * 2^e2, fraction in [0.5, 1)
  uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 64 - 11));
  int e = e2 - (64 - 11);  // x = m * 2^e exactly
  while (m % 2 == 0) {
    m /= 2;
    ++e;
  }
  std::vector<uint32_t> n{static_cast<uint32_t>(m % 1000000000u)};
  if (m >= 1000000000u) n.push_back(static_cast<uint32_t>(m / 1000000000u % 1000000000u));
  if (m >= 1000000000000000000u) n.push_back(static_cast<uint32_t>(m / 1000000000000000000u));
  int shift = 0;  // decimal digits after the point
  for (; e > 0; e -= std::min(e, 29)) multiply(n, uint64_t{1} << std::min(e, 29));
  for (int k = -e; k > 0; k -= std::min(k, 13)) {
    uint64_t f = 1;
    for (int j = 0; j < std::min(k, 13); ++j) f *= 5;
    multiply(n, f);
  }
  shift = e < 0 ? -e : 0;
  Decimal d;
  d.digits = to_string(n);
  d.point = static_cast<int>(d.digits.size()) - shift;
  return d;
}

// Rounds the expansion to keep digits before position `keep` (counted from the first digit),
// half-way to even; returns the kept digits and updates point when a carry adds a digit.
std::string round_digits(const Decimal& d, int keep, int& point) {
  point = d.point;
  if (keep < 0) return "";
  std::string s = d.digits.substr(0, std::min<std::size_t>(keep, d.digits.size()));
  s.resize(static_cast<std::size_t>(keep), '0');
  if (static_cast<std::size_t>(keep) >= d.digits.size()) return s;
  const char next = d.digits[static_cast<std::size_t>(keep)];
  bool rest_zero =
      d.digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) == std::string::npos;
  bool up = next > '5' || (next == '5' && !rest_zero) ||
            (next == '5' && rest_zero && !s.empty() && (s.back() - '0') % 2 == 1);
  if (!up) return s;
  int i = keep - 1;
  while (i >= 0 && s[static_cast<std::size_t>(i)] == '9') s[static_cast<std::size_t>(i--)] = '0';
  if (i >= 0) {
    ++s[static_cast<std::size_t>(i)];
  } else {
    s.insert(s.begin(), '1');
    ++point;
  }
  return s;
}

std::string field(const std::string& text, int w) {
  if (static_cast<int>(text.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

std::string reference_fixed(int w, int d, double x) {
  std::string body;
  bool nonzero = false;
  if (x == 0) {
    body = "0." + std::string(static_cast<std::size_t>(d), '0');
  } else {
    Decimal dec = exact(std::fabs(x));
    int point = 0;
    // Keep every digit up to d places after the point.
    const int keep = dec.point + d;
    std::string s;
    if (keep < 0) {
      s = "";
      point = dec.point;
    } else {
      s = round_digits(dec, keep, point);
    }
    nonzero = s.find_first_not_of('0') != std::string::npos;
    // s holds the digits from 10^(point-1) down to 10^-d.
    const int integer_digits = point;
    std::string ip, fp;
    if (integer_digits > 0) {
      ip = s.substr(0, static_cast<std::size_t>(integer_digits));
      fp = s.substr(static_cast<std::size_t>(integer_digits));
    } else {
      ip = "0";
      fp = std::string(static_cast<std::size_t>(-integer_digits), '0') + s;
      fp = fp.substr(0, static_cast<std::size_t>(d));
    }
    fp.resize(static_cast<std::size_t>(d), '0');
    body = ip + "." + fp;
  }
  const bool negative = std::signbit(x) && nonzero;
  if (body[0] == '0' && static_cast<int>(body.size()) + (negative ? 1 : 0) > w) body.erase(0, 1);
  return field((negative ? "-" : "") + body, w);
}

std::string reference_exponent(int w, int d, double x) {
  std::string mant;
  int exponent = 0;
  if (x == 0) {
    mant = "0." + std::string(static_cast<std::size_t>(d), '0');
  } else {
    Decimal dec = exact(std::fabs(x));
    int point = 0;
    std::string s = round_digits(dec, d + 1, point);
    if (s.size() > static_cast<std::size_t>(d + 1)) s.pop_back();
    exponent = point - 1;
    mant = s.substr(0, 1) + "." + s.substr(1);
  }
  const int magnitude = std::abs(exponent);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits = "0" + digits;
  std::string tail = (magnitude <= 99 ? "E" : "") + std::string(exponent < 0 ? "-" : "+") + digits;
  return field((std::signbit(x) && x != 0 ? "-" : "") + mant + tail, w);
}

std::string ours_fixed(int w, int d, double x) {
  std::string s(static_cast<std::size_t>(w), '?');
  put_fixed(s.data(), w, d, x);
  return s;
}
std::string ours_exponent(int w, int d, double x) {
  std::string s(static_cast<std::size_t>(w), '?');
  put_exponent(s.data(), w, d, x);
  return s;
}

// Values that stress rounding: random doubles of every magnitude, decimal ties and near-ties,
// values just below powers of ten.
std::vector<double> samples(std::mt19937_64& rng, int n) {
  std::vector<double> v;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> exp10(-30, 30);
  for (int i = 0; i < n; ++i) {
    const double mant = unit(rng) * 10;
    const double x = mant * std::pow(10.0, exp10(rng));
    v.push_back(i % 2 ? x : -x);
    // Ties at a few digits: k + 0.5 scaled by powers of two are exact.
    const double tie = (std::floor(unit(rng) * 2000) + 0.5) / 1024.0;
    v.push_back(tie);
    const double p = std::pow(10.0, exp10(rng) / 3);
    v.push_back(std::nextafter(p, 0.0));
    v.push_back(std::nextafter(p, 1e300));
    uint64_t bits = rng();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) v.push_back(any);
  }
  v.push_back(0.0);
  v.push_back(-0.0);
  v.push_back(std::numeric_limits<double>::denorm_min());
  v.push_back(std::numeric_limits<double>::max());
  v.push_back(-std::numeric_limits<double>::lowest());
  return v;
}

TEST(FormatReference, FixedMatchesExactDecimal) {
  std::mt19937_64 rng(12345);
  const struct { int w, d; } layouts[] = {{12, 7}, {5, 3}, {8, 2}, {6, 1}, {20, 10}, {4, 0}};
  for (double x : samples(rng, 5000)) {
    if (std::fabs(x) > 1e25) continue;  // far beyond every F field; covered by asterisks
    for (auto l : layouts) {
      ASSERT_EQ(reference_fixed(l.w, l.d, x), ours_fixed(l.w, l.d, x))
          << "F" << l.w << "." << l.d << " of " << x;
    }
  }
}

TEST(FormatReference, ExponentMatchesExactDecimal) {
  std::mt19937_64 rng(6789);
  const struct { int w, d; } layouts[] = {{15, 6}, {15, 7}, {10, 2}, {13, 5}, {25, 15}, {8, 1}};
  for (double x : samples(rng, 5000)) {
    for (auto l : layouts) {
      ASSERT_EQ(reference_exponent(l.w, l.d, x), ours_exponent(l.w, l.d, x))
          << "E" << l.w << "." << l.d << " of " << x;
    }
  }
}

TEST(FormatReference, IntegersMatchDecimal) {
  std::mt19937_64 rng(42);
  for (int i = 0; i < 20000; ++i) {
    const int32_t v = static_cast<int32_t>(rng());
    for (int w : {2, 5, 6, 8, 12}) {
      std::string s(static_cast<std::size_t>(w), '?');
      put_integer(s.data(), w, v);
      ASSERT_EQ(field(std::to_string(v), w), s);
    }
  }
}

// The widest fields: every integer digit of the largest doubles with 17 decimals, and 16 decimals
// in the exponent form.
TEST(FormatReference, WidestFieldsMatchExactDecimal) {
  const double values[] = {
      std::numeric_limits<double>::max(),       -1e308, std::ldexp(1.0, 1023), 123.456, -0.1,
      std::numeric_limits<double>::denorm_min()};
  for (double x : values) {
    ASSERT_EQ(reference_fixed(330, 17, x), ours_fixed(330, 17, x)) << x;
    ASSERT_EQ(reference_exponent(24, 16, x), ours_exponent(24, 16, x)) << x;
  }
}

}  // namespace

}  // namespace korvel
