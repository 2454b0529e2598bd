#include "numeric/correctly_rounded.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/correctly_rounded_tables.h"
#include "numeric/double_double.h"
#include "numeric/exact_path.h"

// The fast path is a few short steps; inlined, their results stay in registers.
#if defined(__GNUC__)
#define KORVEL_INLINE [[gnu::always_inline]] inline
#else
#define KORVEL_INLINE inline
#endif

// On x86-64 the fast path has a second build for processors with fused multiply-add, chosen once
// from the processor's own feature bits. Both builds return the correctly rounded result, so
// they give the same bits; the fused one only takes fewer steps to its error-free products.
#if defined(__GNUC__) && defined(__x86_64__)
#define KORVEL_FMA_CLONE 1
#define KORVEL_TARGET_FMA [[gnu::target("fma")]]
#else
#define KORVEL_FMA_CLONE 0
#define KORVEL_TARGET_FMA
#endif

namespace korvel {

namespace {

using dd::DD;
namespace t = cr_tables;

constexpr uint64_t kSign = 1ull << 63;
constexpr uint64_t kInfBits = 0x7FF0000000000000;
constexpr uint64_t kOneBits = 0x3FF0000000000000;
constexpr uint64_t kMantissa = (1ull << 52) - 1;
constexpr DD kInvLn10 = {t::kInvLn10Hi, t::kInvLn10Lo};

uint64_t bits_of(double x) { return std::bit_cast<uint64_t>(x); }
double from_bits(uint64_t b) { return std::bit_cast<double>(b); }

// a with its significand cut to the 26 leading bits: a product of two such numbers is exact, and
// so is one with a number of 27 bits (the rest a - high26(a) has at most 27).
KORVEL_INLINE double high26(double a) { return from_bits(bits_of(a) & 0xFFFFFFFFF8000000); }

// a b + c rounded once. Only the fast path's <true> instances call it, and only from a function
// built for FMA, where it is one instruction; the build keeps -ffp-contract=off, so no other
// product and sum is fused.
KORVEL_INLINE double fused(double a, double b, double c) { return __builtin_fma(a, b, c); }

// ---- log(x) = e log(2) + L + log1p(u).
//
// x = 2^e z with z in [OFF, 2 OFF), OFF just below 1/sqrt(2); r and L = -log(r) from the table
// for the interval of z, so log(x) = e log(2) + L + log1p(u), u = z r - 1, |u| <= 2^-10.
// u = (z_hi r - 1) + z_lo r exactly: z_hi r is exact (32 and 21 bits) and so is z_hi r - 1
// (Sterbenz); |z_lo r| < 2^-30.5. two_sum makes it one double-double exactly; fast_two_sum does
// too in the interval of 1.0 (r = 1, z_hi - 1 a nonzero multiple of 2^-32 above z_lo, or zero)
// and elsewhere within 2^-83. The interval of 1.0 has r = 1 and L = 0, and |L| >= 2 |u| in
// every other, so |log(x)| >= |u| / 2 and no sum below cancels by more than half.
struct LogArgument {
  uint64_t bits;  // of x
  double e;
  const t::LogEntry* c;
  DD parts;  // z_hi r - 1 and z_lo r
};

// The products and sums marked exact below are the same numbers whether fused or not; fused, they
// take one step fewer.
template <bool kFma = false>
KORVEL_INLINE LogArgument reduce_log(uint64_t bits) {
  uint64_t ix = bits;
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
  const t::LogEntry* c = &t::kLog[i];
  const double z_hi = from_bits(bits_of(z) & ~((1ull << 21) - 1));
  const double z_lo = z - z_hi;
  const double u_hi = kFma ? fused(z_hi, c->r, -1) : z_hi * c->r - 1;  // exact
  return {bits, static_cast<double>(e0 + static_cast<int64_t>(up)), c, {u_hi, z_lo * c->r}};
}

// log(x) within 2^-70 relative, cheaply. log1p(u) = u - u^2/2 + u^3 P(u), P = 1/3 - u/4 + ...
// + u^4/7; u^2 = u1^2 + u2 (u + u1) with u1 = high26(u), so u1^2 is exact. Relative to |u|: the
// series cut after u^7, < 2^-73; u^3 P in double (|u^3 P| < 2^-21.58 |u|, four roundings and
// u_lo left out of it), < 2^-72.5; the last sum, which holds u^3 P, < 2^-74.5; the rest < 2^-90;
// and relative to log(x), u's fast_two_sum (2^-83 where |log(x)| >= 2^-10.5), < 2^-72.5.
//
// With fused multiply-add (kFma): u^2 = sq + sqc with sq = u_hi^2 rounded, sqc its exact error
// plus 2 u_hi u_lo (two roundings and u_lo^2 left out: < 2^-104 u^2); P and the sum of the table's
// low parts are the same expressions with some roundings fewer. Every bound above holds as it is.
template <bool kFma>
KORVEL_INLINE DD log_fast(const LogArgument& a) {
  const DD u = dd::fast_two_sum(a.parts.hi, a.parts.lo);
  double sq, sqc, uu, P, low;
  if constexpr (kFma) {
    sq = u.hi * u.hi;
    sqc = fused(u.hi, u.hi, -sq) + 2 * u.hi * u.lo;
    uu = sq;
    P = fused(uu, fused(uu, 1.0 / 7, fused(u.hi, -1.0 / 6, 0.2)), fused(u.hi, -0.25, 1.0 / 3));
    low = fused(a.e, t::kLn2Lo, a.c->lo);
  } else {
    const double u1 = high26(u.hi);
    const double u2 = (u.hi - u1) + u.lo;
    sq = u1 * u1;
    sqc = u2 * (u1 + u.hi);
    uu = u.hi * u.hi;
    P = (1.0 / 3 + u.hi * -0.25) + uu * ((0.2 + u.hi * (-1.0 / 6)) + uu * (1.0 / 7));
    low = a.c->lo + a.e * t::kLn2Lo;
  }
  const double tail = uu * u.hi * P;
  // exact: multiples of 2^-42 below 2^10
  const double S1 = kFma ? fused(a.e, t::kLn2Hi, a.c->hi) : a.e * t::kLn2Hi + a.c->hi;
  const DD S2 = dd::fast_two_sum(S1, u.hi);
  const DD S3 = dd::fast_two_sum(S2.hi, -0.5 * sq);
  const double lo = ((S2.lo + S3.lo) + low) + ((u.lo - 0.5 * sqc) + tail);
  return {S3.hi, lo};  // lo below 2^-20 |hi|, left as it is
}

// log(x) within 2^-79 relative. log1p(u) = u - u^2/2 + u^3/3 + u^4 D(u), D(u) = -1/4 + u/5 - ...
// - u^4/8; the first three terms in double-double, u^4 D in double. Relative to |u| the errors
// are: the series cut after u^8, |u|^8/9 < 2^-83; u^4 D (at most 2^-32 |u|) with five roundings
// of at most 2^-53 each and u_lo left out of it, < 2^-81.6; the double-double terms and sums,
// < 2^-100; so below 2^-80.5 relative to log(x). The table's lo is within 2^-96 of L - hi, and
// |log(x)| >= 2^-10.5 where L is not 0; with e log(2) (2^-96) that adds less than 2^-85.
DD log_accurate(const LogArgument& a) {
  const DD u = dd::two_sum(a.parts.hi, a.parts.lo);
  DD u2 = dd::two_prod(u.hi, u.hi);
  u2.lo += 2 * u.hi * u.lo;
  u2 = dd::fast_two_sum(u2.hi, u2.lo);
  const DD u3 = dd::mul(u2, u);
  const DD third = dd::mul(u3, {t::kThirdHi, t::kThirdLo});
  const double D = -0.25 + u.hi * (0.2 + u.hi * (-1.0 / 6 + u.hi * (1.0 / 7 + u.hi * -0.125)));
  const double w = u3.hi * u.hi * D;
  DD s = dd::add({-0.5 * u2.hi, -0.5 * u2.lo}, third);
  s = dd::fast_two_sum(s.hi, s.lo + w);
  const DD lp = dd::add(u, s);  // log1p(u)

  const double A = a.e * t::kLn2Hi + a.c->hi;  // exact
  const DD B = dd::two_sum(A, lp.hi);
  const double lo = B.lo + lp.lo + a.c->lo + a.e * t::kLn2Lo;
  return dd::fast_two_sum(B.hi, lo);
}

// a * b for a double-double b with |b.lo| <= 2^-20 |b.hi| (log_fast's), within 2^-72 relative:
// the products of the 26-bit leading parts and of one leading part with the other's rest are
// exact, and the two roundings of the rest are at most 2^-73 each. With fused multiply-add the
// product a b_hi and its error are exact, and the one rounding of error + a b_lo is below 2^-73.
template <bool kFma>
KORVEL_INLINE DD mul_fast(double a, DD b) {
  if constexpr (kFma) {
    const double p = a * b.hi;
    return dd::fast_two_sum(p, fused(a, b.lo, fused(a, b.hi, -p)));
  }
  const double a1 = high26(a);
  const double a2 = a - a1;
  const double b1 = high26(b.hi);
  const double b2 = b.hi - b1;
  return dd::fast_two_sum(a1 * b1, (a1 * b2 + a2 * b1) + (a2 * b2 + a * b.lo));
}

// ---- exp(t) = 2^(k >> 8) 2^((k & 255)/256) exp(r).
//
// k nearest t 256/log(2), r = t - k log(2)/256, |r| <= log(2)/512 (1 + 2^-33): a = th - k C_hi is
// exact (Sterbenz), k C_mid exact, |k C_mid| < 2^-25.9, |tl| < 2^-43.5. |t| <= 746. The fast
// reduction sums the rest in double (within 2^-78) and adds it to a with fast_two_sum, within
// 2^-77 even where |a| is the smaller; the accurate one is within 2^-95 (its last fast_two_sum
// too: should |s_hi| be below the rest, which is below 2^-43, its own error is below 2^-95).
struct ExpArgument {
  int64_t k;
  DD r;
};

// The integer nearest th 2^8/log(2), give or take the rounding of the product (2^-35 at most);
// fused, the product is not rounded, so |r| is only smaller.
template <bool kFma = false>
KORVEL_INLINE double nearest_k(double th) {
  constexpr double kShift = 0x1.8p52;
  if constexpr (kFma) return fused(th, t::kExpInvC, kShift) - kShift;
  return (th * t::kExpInvC + kShift) - kShift;
}

template <bool kFma>
KORVEL_INLINE ExpArgument reduce_exp_fast(DD tt) {
  const double kr = nearest_k<kFma>(tt.hi);
  if constexpr (kFma) {  // a and tt_lo - k C_mid exactly as below
    const double a = fused(-kr, t::kExpCHi, tt.hi);
    const double b = fused(-kr, t::kExpCLo, fused(-kr, t::kExpCMid, tt.lo));
    return {static_cast<int64_t>(kr), dd::fast_two_sum(a, b)};
  }
  const double a = tt.hi - kr * t::kExpCHi;
  const double b = (tt.lo - kr * t::kExpCMid) - kr * t::kExpCLo;
  return {static_cast<int64_t>(kr), dd::fast_two_sum(a, b)};
}

ExpArgument reduce_exp(DD tt) {
  const double kr = nearest_k(tt.hi);
  const double a = tt.hi - kr * t::kExpCHi;
  const DD s = dd::two_sum(a, -kr * t::kExpCMid);
  return {static_cast<int64_t>(kr), dd::fast_two_sum(s.hi, s.lo + (tt.lo - kr * t::kExpCLo))};
}

// 2^((k & 255)/256) exp(r) within 2^-69.5 relative, cheaply: exp(r) = 1 + r + r^2 Q(r), Q to
// r^4/720 (cut: < 2^-79); r^2 Q in double (|r^2 Q| < 2^-20, four roundings: < 2^-71.4); T r_hi
// exact as T1 r1 + (T1 r2 + T2 r1) + T2 r2 (26 and 27 bits, the last within 2^-105); the low sum,
// four roundings of at most 2^-73, < 2^-71; the fast reduction, < 2^-77.
//
// With fused multiply-add (kFma): T r_hi = p + e exactly, p rounded and e = fma(T, r_hi, -p), and
// the same sums and Q with some roundings fewer; the bounds above hold as they are.
template <bool kFma>
KORVEL_INLINE DD exp_fast(const ExpArgument& a) {
  const DD& r = a.r;
  const double rr = r.hi * r.hi;
  const t::ExpEntry& T = t::kExp[a.k & 255];
  if constexpr (kFma) {
    const double Q = fused(rr, fused(rr, 1.0 / 720, fused(r.hi, 1.0 / 120, 1.0 / 24)),
                           fused(r.hi, 1.0 / 6, 0.5));
    const double pw = rr * Q;
    const double p = T.hi * r.hi;
    const DD hi = dd::fast_two_sum(T.hi, p);
    const double lo = (hi.lo + fused(T.hi, r.hi, -p)) + fused(T.hi, r.lo + pw, T.lo * (1 + r.hi));
    return {hi.hi, lo};
  }
  const double Q =
      (0.5 + r.hi * (1.0 / 6)) + rr * ((1.0 / 24 + r.hi * (1.0 / 120)) + rr * (1.0 / 720));
  const double pw = rr * Q;
  const double r1 = high26(r.hi);
  const double r2 = r.hi - r1;
  const DD hi = dd::fast_two_sum(T.hi, T.hi1 * r1);
  const double lo =
      (hi.lo + ((T.hi1 * r2 + T.hi2 * r1) + T.hi2 * r2)) + (T.hi * (r.lo + pw) + T.lo * (1 + r.hi));
  return {hi.hi, lo};
}

// The same within 2^-81.3: exp(r) = 1 + r + r^2/2 + r^3 P(r), P to r^4/5040 (cut: < 2^-91), r^3 P
// in double (|r^3 P| < 2^-31.2, five roundings: < 2^-81.9); the table's 2^-106 and the
// double-double products add < 2^-100.
DD exp_accurate(const ExpArgument& a) {
  const DD& r = a.r;
  DD r2 = dd::two_prod(r.hi, r.hi);
  r2.lo += 2 * r.hi * r.lo;
  const double P =
      1.0 / 6 + r.hi * (1.0 / 24 + r.hi * (1.0 / 120 + r.hi * (1.0 / 720 + r.hi * (1.0 / 5040))));
  const double w = r2.hi * r.hi * P;
  DD p = dd::add(r, {0.5 * r2.hi, 0.5 * r2.lo});
  p = dd::fast_two_sum(p.hi, p.lo + w);  // exp(r) - 1
  const t::ExpEntry& T = t::kExp[a.k & 255];
  const DD Tp = dd::mul({T.hi, T.lo}, p);
  DD R = dd::two_sum(T.hi, Tp.hi);
  R.lo += T.lo + Tp.lo;
  return R;
}

// Round to nearest of v = hi + lo known within err (>= 0, with room for the two roundings of the
// test itself): the double if every value within err of v rounds to it. Rounding is monotonic,
// so it suffices that the two ends do.
KORVEL_INLINE bool certain(DD v, double err, double& out) {
  const double up = v.hi + (v.lo + err);
  const double down = v.hi + (v.lo - err);
  if (up != down) return false;
  out = up;
  return true;
}

// x^y = 2^E m for the certain rounding m of R (in [0.99, 2)), when 2^E m is a normal number.
KORVEL_INLINE bool scaled_result(const ExpArgument& a, DD R, double err, double& out) {
  const int64_t E = a.k >> 8;  // floor
  if (E < -1021 || E > 1023) return false;
  double m;
  if (!certain(R, err, m)) return false;
  out = m * from_bits(static_cast<uint64_t>(E + 1023) << 52);  // exact: both normal
  return true;
}

// The second and third tries of pow_positive, out of its way.
[[gnu::noinline]] double pow_accurate(const LogArgument& la, double y) {
  const DD l = log_accurate(la);
  DD ta = dd::two_prod(y, l.hi);
  ta.lo += y * l.lo;
  ta = dd::fast_two_sum(ta.hi, ta.lo);
  const ExpArgument ea = reduce_exp(ta);
  const DD Ra = exp_accurate(ea);
  double out;
  if (scaled_result(ea, Ra, Ra.hi * (0x1p-78 * std::fabs(ta.hi) + 0x1p-80), out)) return out;
  return exact::pow_exact_path(from_bits(la.bits), y, l.hi, l.lo);
}

// x^y for x > 0 finite (bits ix, not 1) and 2^-65 <= |y| <= 2^80.
//
// First cheaply: t = y log(x) within |t| 2^-69.7, exp within 2^-69.5, the test with
// |th| 2^-69 + 2^-68. Then accurately: t within |t| 2^-78.9 (log within 2^-79, Dekker's exact
// product), exp within 2^-81.3, the test with |th| 2^-78 + 2^-80. Then the exact path, which also
// takes the results that are not normal numbers. <true> uses fused multiply-add in the first try
// and is built only into cr_paths::pow_fused.
template <bool kFma>
KORVEL_INLINE double pow_positive(uint64_t ix, double y) {
  const uint64_t ay = bits_of(y) & ~kSign;
  if (ay < 0x3BE0000000000000) return 1;  // |y| < 2^-65: |y log x| < 2^-55
  if (ay > 0x44F0000000000000) {          // |y| > 2^80: |y log x| > 2^26
    return (ix > kOneBits) == !(bits_of(y) >> 63) ? std::numeric_limits<double>::infinity() : 0;
  }
  const LogArgument la = reduce_log<kFma>(ix);
  const DD tt = mul_fast<kFma>(y, log_fast<kFma>(la));
  if (tt.hi > 709.79) return std::numeric_limits<double>::infinity();  // > 2^1024 (1 - 2^-54)
  if (tt.hi < -745.14) return 0;                                       // < 2^-1075
  double out;
  const ExpArgument ea = reduce_exp_fast<kFma>(tt);
  const DD R = exp_fast<kFma>(ea);
  if (scaled_result(ea, R, R.hi * (0x1p-69 * std::fabs(tt.hi) + 0x1p-68), out)) return out;

  return pow_accurate(la, y);
}

// The second and third tries of cr_log10, out of its way.
[[gnu::noinline]] double log10_accurate(const LogArgument& la) {
  const DD l = log_accurate(la);
  const DD va = dd::mul(l, kInvLn10);
  double out;
  if (certain(va, std::fabs(va.hi) * 0x1p-78, out)) return out;
  return exact::log10_exact_path(from_bits(la.bits), l.hi, l.lo);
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

template <bool kFma>
KORVEL_INLINE double pow_any(double x, double y) {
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
  if (!x_negative && ax != 0 && ax != kInfBits) return pow_positive<kFma>(ax, y);
  const int kind = integer_kind(iy);
  const bool odd_negative = x_negative && kind == 1;
  if (ax == 0 || ax == kInfBits) {
    // 0^y and inf^y: +-0 or +-inf, the sign of x for an odd integer y.
    const bool infinite = (ax == 0) == y_negative;
    const double v = infinite ? std::numeric_limits<double>::infinity() : 0.0;
    return odd_negative ? negate(v) : v;
  }
  if (x_negative && kind == 0) return std::numeric_limits<double>::quiet_NaN();
  const double v = ax == kOneBits ? 1.0 : pow_positive<kFma>(ax, y);
  return odd_negative ? negate(v) : v;
}

template <bool kFma>
KORVEL_INLINE double log10_any(double x) {
  const uint64_t ix = bits_of(x);
  if (ix >= kInfBits) {  // +inf, NaN, or negative (sign bit set)
    if (ix == kInfBits) return x;
    if ((ix & ~kSign) > kInfBits) return std::numeric_limits<double>::quiet_NaN();
    if ((ix & ~kSign) == 0) return -std::numeric_limits<double>::infinity();  // -0
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (ix == 0) return -std::numeric_limits<double>::infinity();
  if (ix == kOneBits) return 0;
  // log10(x) = log(x) / log(10): first with log_fast (2^-70) and a product within 2^-72, the
  // test with 2^-68; then with log_accurate (2^-79) and a product within 2^-101, the test with
  // 2^-78.
  const LogArgument la = reduce_log<kFma>(ix);
  double out;
  const DD f = log_fast<kFma>(la);
  const DD v = mul_fast<kFma>(kInvLn10.hi, f);
  if (certain({v.hi, v.lo + f.hi * t::kInvLn10Lo}, std::fabs(v.hi) * 0x1p-68, out)) return out;
  return log10_accurate(la);
}

bool processor_has_fma() {
#if KORVEL_FMA_CLONE
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma");  // the processor's feature bits and the system's support
#else
  return false;
#endif
}

// Read once, before main; a call from an earlier static initializer sees false and takes the
// plain build, with the same results.
const bool kHasFma = processor_has_fma();

}  // namespace

namespace cr_paths {

bool fused_available() { return kHasFma; }

double pow_plain(double x, double y) { return pow_any<false>(x, y); }
double log10_plain(double x) { return log10_any<false>(x); }

#if KORVEL_FMA_CLONE
KORVEL_TARGET_FMA double pow_fused(double x, double y) { return pow_any<true>(x, y); }
KORVEL_TARGET_FMA double log10_fused(double x) { return log10_any<true>(x); }
#else
double pow_fused(double x, double y) { return pow_any<false>(x, y); }
double log10_fused(double x) { return log10_any<false>(x); }
#endif

}  // namespace cr_paths

double cr_pow(double x, double y) {
  return kHasFma ? cr_paths::pow_fused(x, y) : cr_paths::pow_plain(x, y);
}

double cr_log10(double x) { return kHasFma ? cr_paths::log10_fused(x) : cr_paths::log10_plain(x); }

}  // namespace korvel
