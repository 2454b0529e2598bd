#include "text/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvel {

namespace {

constexpr double kPow10[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};  // all exact
constexpr int kMaxExactPow = 22;
constexpr double kTwo53 = 9007199254740992.0;

// Rounds y, the scaled value, to an integer when the true scaled value Y (|Y - y| at most half an
// ulp of y) is certain to round the same way. Exact ties and near-ties return false.
bool certain_round(double y, uint64_t& n) {
  if (!(y < kTwo53)) return false;
  const double whole = std::floor(y);
  const double fraction = y - whole;  // exact
  const double margin = y * 0x1p-52;
  if (std::fabs(fraction - 0.5) <= margin) return false;
  n = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

// The decimal digits of n, exactly count of them (leading zeros where n is shorter).
void put_digits(uint64_t n, int count, char* out) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
}

int decimal_count(uint64_t n) {
  int k = 1;
  while (n >= 10) {
    n /= 10;
    ++k;
  }
  return k;
}

bool fast_significant(double a, int p, char* digits, int& exponent) {
  int e2 = 0;
  std::frexp(a, &e2);  // a in [2^(e2-1), 2^e2)
  int e10 =
      static_cast<int>(std::floor((e2 - 1) * 0.30102999566398120));  // floor(log10 a) or one less
  for (int attempt = 0; attempt < 2; ++attempt, ++e10) {
    const int s = p - 1 - e10;
    if (s > kMaxExactPow || s < -kMaxExactPow) return false;
    const double y = s >= 0 ? a * kPow10[s] : a / kPow10[-s];
    if (y >= kPow10[p]) continue;  // the estimate was one too low
    uint64_t n = 0;
    if (!certain_round(y, n)) return false;
    if (n < static_cast<uint64_t>(kPow10[p - 1]))
      return false;  // not expected; let the library decide
    if (n == static_cast<uint64_t>(kPow10[p])) {
      n /= 10;
      ++e10;
    }
    put_digits(n, p, digits);
    exponent = e10;
    return true;
  }
  return false;
}

int library_significant(double a, int p, char* digits) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, p - 1);
  const char* e =
      static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(res.ptr - buf)));
  digits[0] = buf[0];
  if (p > 1) std::memcpy(digits + 1, buf + 2, static_cast<std::size_t>(p - 1));
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
  return exponent;
}

}  // namespace

int significant_digits(double x, int p, char* digits) {
  const double a = std::fabs(x);
  if (a == 0) {
    std::memset(digits, '0', static_cast<std::size_t>(p));
    return 0;
  }
  int exponent = 0;
  if (p <= 15 && fast_significant(a, p, digits, exponent)) return exponent;
  return library_significant(a, p, digits);
}

int fixed_digits(double x, int d, char* digits, int* integer_digits) {
  const double a = std::fabs(x);
  uint64_t n = 0;
  if (d <= kMaxExactPow && certain_round(a * kPow10[d], n)) {
    const int count = decimal_count(n) > d ? decimal_count(n) : d + 1;
    put_digits(n, count, digits);
    *integer_digits = count - d;
    return count;
  }
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, d);
  int k = 0;
  int integer = 0;
  for (const char* c = buf; c != res.ptr; ++c) {
    if (*c == '.') {
      integer = k;
      continue;
    }
    digits[k++] = *c;
  }
  *integer_digits = d == 0 ? k : integer;
  return k;
}

}  // namespace korvel
