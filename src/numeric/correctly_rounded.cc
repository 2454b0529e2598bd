#include "numeric/correctly_rounded.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/correctly_rounded_tables.h"
#include "numeric/double_double.h"
#include "numeric/exact_path.h"

namespace korvel {

namespace {

using dd::DD;
namespace t = cr_tables;

constexpr uint64_t kSign = 1ull << 63;
constexpr uint64_t kInfBits = 0x7FF0000000000000;
constexpr uint64_t kOneBits = 0x3FF0000000000000;
constexpr uint64_t kMantissa = (1ull << 52) - 1;

uint64_t bits_of(double x) { return std::bit_cast<uint64_t>(x); }
double from_bits(uint64_t b) { return std::bit_cast<double>(b); }

// log(x) for the positive finite x whose bits are ix (a subnormal x too, read from its bits),
// relative error below 2^-79.
//
// x = 2^e z with z in [OFF, 2 OFF), OFF just below 1/sqrt(2); r and L = -log(r) from the table
// for the interval of z, so log(x) = e log(2) + L + log1p(u), u = z r - 1, |u| <= 2^-10.
// u is exact: z_hi r is exact (32 and 21 bits), z_hi r - 1 is exact (Sterbenz) and two_sum adds
// z_lo r exactly. log1p(u) = u - u^2/2 + u^3/3 + u^4 D(u), D(u) = -1/4 + u/5 - ... - u^4/8; the
// first three terms in double-double, u^4 D in double. Relative to |u| the errors are: the
// series cut after u^8, |u|^8/9 < 2^-83; u^4 D (at most 2^-32 |u|) with five roundings of at
// most 2^-53 each and u_lo left out of it, < 2^-81.6; the double-double terms and sums, < 2^-100.
// |log(x)| >= |u|/2 unless e = 0 and L = 0 (then log(x) = log1p(u)), so relative to log(x) the
// error is below 2^-80.5; the table (2^-106) and e log(2) (2^-96) add less than 2^-95.
DD log_dd(uint64_t ix) {
  int64_t e0;
  if ((ix >> 52) == 0) {  // subnormal: normalize its bits
    const int shift = std::countl_zero(ix) - 11;
    ix <<= shift;
    e0 = -1022 - shift;
  } else {
    e0 = static_cast<int64_t>(ix >> 52) - 1023;
  }
  const uint64_t m = (ix & kMantissa) | kOneBits;  // in [1, 2)
  const uint64_t tmp = m - t::kLogOff;
  const uint64_t up = tmp >> 52;  // 1 when m >= 2 OFF: z = m/2
  const uint64_t i = (tmp >> (52 - t::kLogBits)) & ((1u << t::kLogBits) - 1);
  const double z = from_bits(m - (up << 52));
  const double e = static_cast<double>(e0 + static_cast<int64_t>(up));
  const t::LogEntry& c = t::kLog[i];

  const double z_hi = from_bits(bits_of(z) & ~((1ull << 21) - 1));
  const double z_lo = z - z_hi;
  const DD u = dd::two_sum(z_hi * c.r - 1, z_lo * c.r);

  DD u2 = dd::two_prod(u.hi, u.hi);
  u2.lo += 2 * u.hi * u.lo;
  u2 = dd::fast_two_sum(u2.hi, u2.lo);
  const DD u3 = dd::mul(u2, u);
  const DD a = dd::mul(u3, {t::kThirdHi, t::kThirdLo});
  const double D = -0.25 + u.hi * (0.2 + u.hi * (-1.0 / 6 + u.hi * (1.0 / 7 + u.hi * -0.125)));
  const double w = u3.hi * u.hi * D;
  DD s = dd::add({-0.5 * u2.hi, -0.5 * u2.lo}, a);
  s = dd::fast_two_sum(s.hi, s.lo + w);
  const DD lp = dd::add(u, s);  // log1p(u)

  const DD A = dd::two_sum(e * t::kLn2Hi, c.hi);  // e * kLn2Hi is exact
  const DD B = dd::two_sum(A.hi, lp.hi);
  const double lo = A.lo + B.lo + lp.lo + c.lo + e * t::kLn2Lo;
  return dd::fast_two_sum(B.hi, lo);
}

// Round to nearest of v = hi + lo known within err (>= 0, with room for the two roundings of the
// test itself): the double if every value within err of v rounds to it. Rounding is monotonic,
// so it suffices that the two ends do.
bool certain(DD v, double err, double& out) {
  const double up = v.hi + (v.lo + err);
  const double down = v.hi + (v.lo - err);
  if (up != down) return false;
  out = up;
  return true;
}

// x^y for x > 0 finite (bits ix, not 1) and 2^-65 <= |y| <= 2^80, in the fast path: false when
// the result is not certain there or not a normal number (the exact path takes it).
//
// t = y log(x) = th + tl within |t| 2^-78.9. t = k log(2)/256 + r, k nearest t 256/log(2),
// |r| <= log(2)/512 (1 + 2^-33); th - k C_hi is exact (Sterbenz), k C_mid exact, the rest is
// within 2^-95. exp(r) = 1 + r + r^2/2 + r^3 P(r), P to r^4/5040 (cut: < 2^-91), r^3 P in double
// (|r^3 P| < 2^-31.2, five roundings: < 2^-81.9). x^y = 2^(k >> 8) 2^((k & 255)/256) exp(r); the
// table's 2^-106 and the double-double products add < 2^-100. So the relative error is below
// |t| 2^-78.9 + 2^-81.5, and the test uses |th| 2^-78 + 2^-80.
bool pow_fast(uint64_t ix, double y, double& out, DD& log_x) {
  log_x = log_dd(ix);
  DD tt = dd::two_prod(y, log_x.hi);
  tt.lo += y * log_x.lo;
  tt = dd::fast_two_sum(tt.hi, tt.lo);
  if (tt.hi > 709.79) {  // x^y > 2^1024 (1 - 2^-54): rounds to infinity
    out = std::numeric_limits<double>::infinity();
    return true;
  }
  if (tt.hi < -745.14) {  // x^y < 2^-1075: rounds to zero
    out = 0;
    return true;
  }
  constexpr double kShift = 0x1.8p52;
  const double kr = (tt.hi * t::kExpInvC + kShift) - kShift;  // nearest integer
  const int64_t k = static_cast<int64_t>(kr);
  const double a = tt.hi - kr * t::kExpCHi;
  const DD s = dd::two_sum(a, -kr * t::kExpCMid);
  const DD r = dd::fast_two_sum(s.hi, s.lo + (tt.lo - kr * t::kExpCLo));

  DD r2 = dd::two_prod(r.hi, r.hi);
  r2.lo += 2 * r.hi * r.lo;
  const double P =
      1.0 / 6 + r.hi * (1.0 / 24 + r.hi * (1.0 / 120 + r.hi * (1.0 / 720 + r.hi * (1.0 / 5040))));
  const double w = r2.hi * r.hi * P;
  DD p = dd::add(r, {0.5 * r2.hi, 0.5 * r2.lo});
  p = dd::fast_two_sum(p.hi, p.lo + w);  // exp(r) - 1

  const double* T = t::kExp[k & 255];
  const DD Tp = dd::mul({T[0], T[1]}, p);
  DD R = dd::two_sum(T[0], Tp.hi);
  R.lo += T[1] + Tp.lo;

  const int64_t E = k >> 8;  // floor
  if (E < -1021 || E > 1023) return false;
  const double err = R.hi * (0x1p-78 * std::fabs(tt.hi) + 0x1p-80);
  double m;
  if (!certain(R, err, m)) return false;
  out = m * from_bits(static_cast<uint64_t>(E + 1023) << 52);  // exact: both normal
  return true;
}

double pow_positive(uint64_t ix, double y) {
  const uint64_t ay = bits_of(y) & ~kSign;
  if (ay < 0x3BE0000000000000) return 1;  // |y| < 2^-65: |y log x| < 2^-55
  if (ay > 0x44F0000000000000) {          // |y| > 2^80: |y log x| > 2^26
    return (ix > kOneBits) == !(bits_of(y) >> 63) ? std::numeric_limits<double>::infinity() : 0;
  }
  double out;
  DD log_x;
  if (pow_fast(ix, y, out, log_x)) return out;
  return exact::pow_exact_path(from_bits(ix), y, log_x.hi, log_x.lo);
}

// 0: not an integer, 1: an odd integer, 2: an even integer (y finite, not zero).
int integer_kind(uint64_t iy) {
  const uint64_t ay = iy & ~kSign;
  if (ay < kOneBits) return 0;
  const int64_t ey = static_cast<int64_t>(ay >> 52) - 1023;
  if (ey >= 53) return 2;
  const uint64_t m = (ay & kMantissa) | (1ull << 52);
  const int frac = static_cast<int>(52 - ey);
  if (frac > 0 && (m & ((1ull << frac) - 1)) != 0) return 0;
  return ((m >> frac) & 1) ? 1 : 2;
}

double negate(double v) { return from_bits(bits_of(v) ^ kSign); }

}  // namespace

double cr_pow(double x, double y) {
  const uint64_t ix = bits_of(x);
  const uint64_t iy = bits_of(y);
  const uint64_t ax = ix & ~kSign;
  const uint64_t ay = iy & ~kSign;
  if (ay == 0 || ix == kOneBits) return 1;
  if (ax > kInfBits || ay > kInfBits) return std::numeric_limits<double>::quiet_NaN();
  const bool x_negative = (ix >> 63) != 0;
  const bool y_negative = (iy >> 63) != 0;
  if (ay == kInfBits) {
    if (ax == kOneBits) return 1;  // pow(-1, +-inf)
    return (ax > kOneBits) != y_negative ? std::numeric_limits<double>::infinity() : 0;
  }
  const int kind = integer_kind(iy);
  const bool odd_negative = x_negative && kind == 1;
  if (ax == 0 || ax == kInfBits) {
    // 0^y and inf^y: +-0 or +-inf, the sign of x for an odd integer y.
    const bool infinite = (ax == 0) == y_negative;
    const double v = infinite ? std::numeric_limits<double>::infinity() : 0.0;
    return odd_negative ? negate(v) : v;
  }
  if (x_negative && kind == 0) return std::numeric_limits<double>::quiet_NaN();
  const double v = ax == kOneBits ? 1.0 : pow_positive(ax, y);
  return odd_negative ? negate(v) : v;
}

double cr_log10(double x) {
  const uint64_t ix = bits_of(x);
  if (ix >= kInfBits) {  // +inf, NaN, or negative (sign bit set)
    if (ix == kInfBits) return x;
    if ((ix & ~kSign) > kInfBits) return std::numeric_limits<double>::quiet_NaN();
    if ((ix & ~kSign) == 0) return -std::numeric_limits<double>::infinity();  // -0
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (ix == 0) return -std::numeric_limits<double>::infinity();
  if (ix == kOneBits) return 0;
  // log10(x) = log(x) / log(10): relative error below 2^-80.5 + 2^-101; the test uses 2^-78.
  const DD l = log_dd(ix);
  const DD v = dd::mul(l, {t::kInvLn10Hi, t::kInvLn10Lo});
  double out;
  if (certain(v, std::fabs(v.hi) * 0x1p-78, out)) return out;
  return exact::log10_exact_path(x, l.hi, l.lo);
}

}  // namespace korvel
