#include "text/decimal_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/double_double.h"

namespace korvel {

namespace {

constexpr double kPow10[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};  // all exact
constexpr int kMaxExactPow = 22;
constexpr double kTwo53 = 9007199254740992.0;

// 10^0 to 10^16 as integers.
constexpr auto kPow10Int = [] {
  std::array<uint64_t, 17> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = 10 * p[k - 1];
  return p;
}();

// The two digits of each number below 100, one after another.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Rounds y, the scaled value, to an integer when the true scaled value Y (|Y - y| at most half an
// ulp of y) is certain to round the same way. Exact ties and near-ties return false.
bool certain_round(double y, uint64_t& n) {
  if (!(y < kTwo53)) return false;
  const auto whole = static_cast<uint64_t>(y);             // y is not negative: its floor
  const double fraction = y - static_cast<double>(whole);  // exact
  const double margin = y * 0x1p-52;
  if (std::fabs(fraction - 0.5) <= margin) return false;
  n = whole + (fraction > 0.5 ? 1 : 0);
  return true;
}

// The last C decimal digits of n, leading zeros where n is shorter, two at a time.
template <int C>
void put_last(uint32_t n, char* out) {
  if constexpr (C >= 2) {
    put_last<C - 2>(n / 100, out);
    std::memcpy(out + C - 2, kDigitPairs + 2 * (n % 100), 2);
  } else if constexpr (C == 1) {
    out[0] = static_cast<char>('0' + n % 10);
  }
}

// The count (at most 8) last decimal digits of n < 10^8.
void put_eight(uint32_t n, int count, char* out) {
  using Writer = void (*)(uint32_t, char*);
  static constexpr Writer kWriters[] = {put_last<0>, put_last<1>, put_last<2>,
                                        put_last<3>, put_last<4>, put_last<5>,
                                        put_last<6>, put_last<7>, put_last<8>};
  kWriters[count](n, out);
}

// The decimal digits of n, exactly count of them (at most 24), leading zeros where n is shorter.
void put_digits(uint64_t n, int count, char* out) {
  if (count > 8) {
    put_digits(n / 100000000, count - 8, out);
    put_eight(static_cast<uint32_t>(n % 100000000), 8, out + count - 8);
    return;
  }
  put_eight(static_cast<uint32_t>(n % 100000000), count, out);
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
  const int biased = static_cast<int>(std::bit_cast<uint64_t>(a) >> 52);  // a is positive
  if (biased == 0) return false;                                          // subnormal
  // a in [2^e2, 2^(e2+1)); floor(e2 log10 2) is floor(log10 a) or one less.
  const int e2 = biased - 1023;
  int e10 = (e2 * 78913) >> 18;  // 78913 / 2^18 is log10 2 closely enough for |e2| < 1650
  for (int attempt = 0; attempt < 2; ++attempt, ++e10) {
    const int s = p - 1 - e10;
    if (s > kMaxExactPow || s < -kMaxExactPow) return false;
    const double y = s >= 0 ? a * kPow10[s] : a / kPow10[-s];
    if (y >= kPow10[p]) continue;  // the estimate was one too low
    uint64_t n = 0;
    if (!certain_round(y, n)) return false;
    if (n < kPow10Int[static_cast<std::size_t>(p - 1)])
      return false;  // not expected; let the library decide
    if (n == kPow10Int[static_cast<std::size_t>(p)]) {
      n /= 10;
      ++e10;
    }
    put_digits(n, p, digits);
    exponent = e10;
    return true;
  }
  return false;
}

// 16 digits: the scaled value comes near 2^53, where the one rounding of a scaling in double is
// too coarse to decide; the product with the power of ten is kept exactly, as hi + lo.
bool fast_sixteen(double a, char* digits, int& exponent) {
  const int biased = static_cast<int>(std::bit_cast<uint64_t>(a) >> 52);
  if (biased == 0) return false;
  int e10 = ((biased - 1023) * 78913) >> 18;
  for (int attempt = 0; attempt < 2; ++attempt, ++e10) {
    const int s = 15 - e10;
    if (s < 0 || s > kMaxExactPow) return false;  // no exact product for a division
    const dd::DD y = dd::two_prod(a, kPow10[s]);  // a 10^s exactly: a >= 1e-7, below 1e16
    if (y.hi >= kPow10[16]) {
      // 10^16 can be a rounding up of a value just below it, which has 16 nines.
      if (y.hi == kPow10[16] && y.lo < 0) return false;
      continue;  // the estimate was one too low
    }
    if (!(y.hi < kTwo53)) return false;
    // y = whole + f, f = (hi - whole) + lo found within 2^-53: |lo| is at most half an ulp of
    // hi, so f is in [-1/2, 5/4), and -1/2 only where hi is a whole number of 2^52 or more.
    const auto whole = static_cast<uint64_t>(y.hi);
    const double f = (y.hi - static_cast<double>(whole)) + y.lo;
    if (std::fabs(f - 0.5) <= 0x1p-50 || std::fabs(f + 0.5) <= 0x1p-50) return false;
    uint64_t n = whole + (f > 0.5 ? 1 : 0);
    if (n < kPow10Int[15]) return false;
    if (n == kPow10Int[16]) {
      n /= 10;
      ++e10;
    }
    put_digits(n, 16, digits);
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
  if (p == 16 && fast_sixteen(a, digits, exponent)) return exponent;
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
