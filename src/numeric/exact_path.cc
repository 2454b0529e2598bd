#include "numeric/exact_path.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace korvel::exact {

namespace {

// ---- Signed big integers: magnitude in 32-bit limbs, least significant first, no zero limb on
// top (zero is the empty magnitude, never negative).

using Limbs = std::vector<uint32_t>;

struct Int {
  bool neg = false;
  Limbs mag;
};

// Toward minus infinity (down) or plus infinity (up).
enum class Dir { down, up };

void trim(Limbs& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

int cmp_mag(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Limbs add_mag(const Limbs& a, const Limbs& b) {
  const Limbs& l = a.size() >= b.size() ? a : b;
  const Limbs& s = a.size() >= b.size() ? b : a;
  Limbs r(l.size() + 1);
  uint64_t carry = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    carry += static_cast<uint64_t>(l[i]) + (i < s.size() ? s[i] : 0);
    r[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  r[l.size()] = static_cast<uint32_t>(carry);
  trim(r);
  return r;
}

// a - b for a >= b.
Limbs sub_mag(const Limbs& a, const Limbs& b) {
  Limbs r(a.size());
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t d = static_cast<int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += int64_t{1} << 32;
    r[i] = static_cast<uint32_t>(d);
  }
  trim(r);
  return r;
}

Limbs mul_mag(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  Limbs r(a.size() + b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t carry = 0;
    const uint64_t ai = a[i];
    for (size_t j = 0; j < b.size(); ++j) {
      carry += ai * b[j] + r[i + j];
      r[i + j] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    r[i + b.size()] = static_cast<uint32_t>(carry);
  }
  trim(r);
  return r;
}

Limbs shl_mag(const Limbs& a, int64_t s) {
  if (a.empty()) return {};
  const size_t w = static_cast<size_t>(s / 32);
  const int b = static_cast<int>(s % 32);
  Limbs r(a.size() + w + 1);
  for (size_t i = 0; i < a.size(); ++i) {
    const uint64_t v = static_cast<uint64_t>(a[i]) << b;
    r[i + w] |= static_cast<uint32_t>(v);
    r[i + w + 1] |= static_cast<uint32_t>(v >> 32);
  }
  trim(r);
  return r;
}

// floor(a / 2^s); inexact tells whether a bit that was set went.
Limbs shr_mag(const Limbs& a, int64_t s, bool& inexact) {
  const size_t w = static_cast<size_t>(s / 32);
  const int b = static_cast<int>(s % 32);
  inexact = false;
  if (w >= a.size()) {
    inexact = !a.empty();
    return {};
  }
  for (size_t i = 0; i < w; ++i) inexact = inexact || a[i] != 0;
  if (b != 0 && (a[w] & ((1u << b) - 1)) != 0) inexact = true;
  Limbs r(a.size() - w);
  for (size_t i = 0; i < r.size(); ++i) {
    uint64_t v = a[i + w] >> b;
    if (b != 0 && i + w + 1 < a.size()) v |= static_cast<uint64_t>(a[i + w + 1]) << (32 - b);
    r[i] = static_cast<uint32_t>(v);
  }
  trim(r);
  return r;
}

// floor(a / d), d > 0; inexact tells whether there was a remainder.
Limbs div_small_mag(const Limbs& a, uint32_t d, bool& inexact) {
  Limbs r(a.size());
  uint64_t rem = 0;
  for (size_t i = a.size(); i-- > 0;) {
    const uint64_t cur = (rem << 32) | a[i];
    r[i] = static_cast<uint32_t>(cur / d);
    rem = cur % d;
  }
  inexact = rem != 0;
  trim(r);
  return r;
}

int64_t bit_length(const Limbs& a) {
  if (a.empty()) return 0;
  return static_cast<int64_t>(a.size() - 1) * 32 + (32 - std::countl_zero(a.back()));
}

bool is_zero(const Int& a) { return a.mag.empty(); }

Int make(bool neg, Limbs mag) {
  Int r{neg, std::move(mag)};
  if (r.mag.empty()) r.neg = false;
  return r;
}

Int from_u64(uint64_t v) {
  Limbs m{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
  trim(m);
  return make(false, std::move(m));
}

Int from_i64(int64_t v) {
  Int r = from_u64(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
  r.neg = v < 0 && !r.mag.empty();
  return r;
}

uint64_t to_u64(const Limbs& a) {
  uint64_t v = 0;
  for (size_t i = std::min<size_t>(a.size(), 2); i-- > 0;) v = (v << 32) | a[i];
  return v;
}

Int neg(Int a) {
  if (!a.mag.empty()) a.neg = !a.neg;
  return a;
}

Int add(const Int& a, const Int& b) {
  if (a.neg == b.neg) return make(a.neg, add_mag(a.mag, b.mag));
  const int c = cmp_mag(a.mag, b.mag);
  if (c == 0) return Int{};
  if (c > 0) return make(a.neg, sub_mag(a.mag, b.mag));
  return make(b.neg, sub_mag(b.mag, a.mag));
}

Int sub(const Int& a, const Int& b) { return add(a, neg(b)); }

Int mul(const Int& a, const Int& b) { return make(a.neg != b.neg, mul_mag(a.mag, b.mag)); }

int cmp(const Int& a, const Int& b) {
  if (a.neg != b.neg) return a.neg ? -1 : 1;
  const int c = cmp_mag(a.mag, b.mag);
  return a.neg ? -c : c;
}

// The magnitude rounded toward zero (q) or away from it (q + 1 when inexact), as dir asks.
Int directed(bool negative, Limbs q, bool inexact, Dir dir) {
  const bool away = inexact && ((dir == Dir::up) != negative);
  if (away) q = add_mag(q, Limbs{1});
  return make(negative, std::move(q));
}

// a 2^s, rounded as dir says when s < 0.
Int shift(const Int& a, int64_t s, Dir dir) {
  if (s >= 0) return make(a.neg, shl_mag(a.mag, s));
  bool inexact;
  Limbs q = shr_mag(a.mag, -s, inexact);
  return directed(a.neg, std::move(q), inexact, dir);
}

Int div_small(const Int& a, uint32_t d, Dir dir) {
  bool inexact;
  Limbs q = div_small_mag(a.mag, d, inexact);
  return directed(a.neg, std::move(q), inexact, dir);
}

Int one_at(int64_t P) { return shift(from_u64(1), P, Dir::down); }

// ---- Doubles as integers.

// x = m 2^e exactly, m an integer (53 bits at most), for finite x; its sign apart.
struct Split {
  bool neg;
  uint64_t m;
  int64_t e;
};

Split split_double(double x) {
  const uint64_t b = std::bit_cast<uint64_t>(x);
  const uint64_t biased = (b >> 52) & 0x7FF;
  const uint64_t frac = b & ((1ull << 52) - 1);
  if (biased == 0) return {(b >> 63) != 0, frac, -1074};
  return {(b >> 63) != 0, frac | (1ull << 52), static_cast<int64_t>(biased) - 1075};
}

// x at scale P (x 2^P), truncated: for approximations only.
Int to_fixed(double x, int64_t P) {
  const Split s = split_double(x);
  Int v = shift(from_u64(s.m), s.e + P, Dir::down);
  return s.neg ? neg(v) : v;
}

// a / 2^P as a double, roughly (within 2^-50 relative); 0 for |a / 2^P| < 2^-60.
double approx(const Int& a, int64_t P) {
  const int64_t B = bit_length(a.mag);
  if (B - P < -60) return 0;
  const int64_t drop = std::max<int64_t>(B - 64, 0);
  bool inexact;
  const double top = static_cast<double>(to_u64(shr_mag(a.mag, drop, inexact)));
  const double v = std::ldexp(top, static_cast<int>(drop - P));
  return a.neg ? -v : v;
}

// The double nearest a 2^X, ties to even, with the range of the format: subnormals, zero below
// 2^-1075, infinity from 2^1024 (1 - 2^-54) on. Assembled from its bits.
double round_scaled(const Int& a, int64_t X) {
  const double sign = a.neg ? -1.0 : 1.0;
  if (a.mag.empty()) return 0;
  const int64_t B = bit_length(a.mag);
  const int64_t E = B - 1 + X;  // a 2^X in [2^E, 2^(E+1))
  const double inf = std::numeric_limits<double>::infinity();
  if (E >= 1024) return std::copysign(inf, sign);
  if (E < -1076) return std::copysign(0.0, sign);
  int64_t u = std::max<int64_t>(E - 52, -1074);  // exponent of the last place
  const int64_t sh = u - X;
  uint64_t q;
  if (sh <= 0) {
    q = to_u64(shl_mag(a.mag, -sh));
  } else {
    bool below;
    const Limbs half = shr_mag(a.mag, sh - 1, below);  // q with the rounding bit below it
    q = to_u64(half) >> 1;
    const bool round_bit = (to_u64(half) & 1) != 0;
    if (round_bit && (below || (q & 1) != 0)) ++q;
  }
  if (q == (1ull << 53)) {
    q >>= 1;
    ++u;
  }
  if (u + 52 > 1023) return std::copysign(inf, sign);
  uint64_t bits;
  if (q < (1ull << 52)) {
    bits = q;  // subnormal or zero: u is -1074
  } else {
    bits = (static_cast<uint64_t>(u + 1075) << 52) | (q - (1ull << 52));
  }
  if (a.neg) bits |= 1ull << 63;
  return std::bit_cast<double>(bits);
}

bool same_bits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// ---- log(2), exp and log in interval arithmetic.

struct Bounds {
  Int lo;
  Int hi;
};

// lo <= log(2) 2^W <= hi: log(2) = sum 2 / ((2j+1) 3^(2j+1)), each term floored; the n floors
// lose less than n and the tail after the last nonzero term less than 1.2.
const Bounds& ln2_bounds(int64_t W) {
  thread_local int64_t cached = -1;
  thread_local Bounds b;
  if (cached == W) return b;
  Int q = div_small(one_at(W + 1), 3, Dir::down);
  Int lo;
  int64_t n = 0;
  for (uint32_t j = 0; !is_zero(q); ++j, ++n) {
    lo = add(lo, div_small(q, 2 * j + 1, Dir::down));
    q = div_small(q, 9, Dir::down);
  }
  b.hi = add(lo, from_i64(n + 2));
  b.lo = std::move(lo);
  cached = W;
  return b;
}

// S 2^X with S 2^X <= exp(a / 2^P) (dir down) or >= (dir up).
struct Scaled {
  Int S;
  int64_t X;
};

// exp(a) = 2^k exp(r), r = a - k log(2) in (0, 1.5); exp(r) = exp(r / 2^s)^(2^s), the Taylor
// series of exp(r / 2^s) summed with every term rounded the same way (all terms are positive),
// its tail bounded by the last term, then squared s times. The working scale W leaves s + 32 bits
// for the growth of the error in the squarings.
Scaled exp_bound(const Int& a, int64_t P, Dir dir) {
  constexpr int64_t s = 12;
  const int64_t W = P + s + 32;
  const double ad = approx(a, P);
  const int64_t k = static_cast<int64_t>(std::floor(ad / 0.6931471805599453)) - 1;
  const Bounds& ln2 = ln2_bounds(W);
  const Int& l2 = ((k >= 0) == (dir == Dir::down)) ? ln2.hi : ln2.lo;
  const Int r = sub(shift(a, W - P, dir), mul(from_i64(k), l2));
  const Int rs = shift(r, -s, dir);
  const Int one = one_at(W);
  Int sum = one;
  Int term = one;
  for (uint32_t n = 1;; ++n) {
    term = div_small(shift(mul(term, rs), -W, dir), n, dir);
    sum = add(sum, term);
    if (dir == Dir::down ? is_zero(term) : bit_length(term.mag) <= 1) break;
  }
  if (dir == Dir::up) sum = add(sum, from_u64(1));  // the tail, below the last term
  for (int64_t i = 0; i < s; ++i) sum = shift(mul(sum, sum), -W, dir);
  return {std::move(sum), k - W};
}

// Compares S 2^X with m 2^e (both positive).
int cmp_scaled(const Int& S, int64_t X, uint64_t m, int64_t e) {
  if (X >= e) return cmp(shift(S, X - e, Dir::down), from_u64(m));
  return cmp(S, shift(from_u64(m), e - X, Dir::down));
}

// lo <= log(x) 2^P <= hi for x > 0 finite, or nothing if the bracket could not be verified at
// this precision. Newton's iteration L += x exp(-L) - 1 until the step is below 2^-(P/2 + 4),
// then the bracket L -+ 2^-(P-8) is checked with exp bounds.
std::optional<Bounds> log_bounds(double x, int64_t P, double log_hi, double log_lo) {
  const Split xs = split_double(x);
  Int L = add(to_fixed(log_hi, P), to_fixed(log_lo, P));
  const Int one = one_at(P);
  for (int i = 0; i < 16; ++i) {
    const Scaled E = exp_bound(neg(L), P, Dir::down);
    const Int V = shift(mul(from_u64(xs.m), E.S), xs.e + E.X + P, Dir::down);
    const Int v = sub(V, one);
    L = add(L, v);
    if (bit_length(v.mag) < P / 2 - 4) break;
  }
  const Int margin = one_at(8);
  Bounds b{sub(L, margin), add(L, margin)};
  const Scaled below = exp_bound(b.lo, P, Dir::up);
  if (cmp_scaled(below.S, below.X, xs.m, xs.e) > 0) return std::nullopt;
  const Scaled above = exp_bound(b.hi, P, Dir::down);
  if (cmp_scaled(above.S, above.X, xs.m, xs.e) < 0) return std::nullopt;
  return b;
}

// Products of intervals (exact) and their hull.
Bounds mul_bounds(const Bounds& a, const Bounds& b) {
  Int p[4] = {mul(a.lo, b.lo), mul(a.lo, b.hi), mul(a.hi, b.lo), mul(a.hi, b.hi)};
  Bounds r{p[0], p[0]};
  for (const Int& v : p) {
    if (cmp(v, r.lo) < 0) r.lo = v;
    if (cmp(v, r.hi) > 0) r.hi = v;
  }
  return r;
}

constexpr int64_t kPrecisions[] = {224, 480, 992, 2016, 4064, 8160};

// ---- Exact results.

struct Dyadic {
  uint64_t M;
  int64_t E;  // the value M 2^E
};

// base^n for n >= 0 if below 2^54.
std::optional<uint64_t> small_power(uint64_t base, int64_t n) {
  uint64_t v = 1;
  for (int64_t i = 0; i < n; ++i) {
    if (v > ((1ull << 54) / base)) return std::nullopt;
    v *= base;
  }
  return v;
}

// x^y when it is M 2^E with M odd below 2^54 (the exact results and the midpoints are among
// these), else nothing. x = mx 2^ex, y = my 2^ey with mx, my odd: for an integer y, x^y is such a
// number when mx = 1, or y > 0 and mx^y < 2^54; for y = my / 2^F, when 2^F divides ex and mx is a
// 2^F-th power c^(2^F), and then c = 1 or my > 0 and c^my < 2^54.
std::optional<Dyadic> exact_power(double x, double y) {
  Split xs = split_double(x);
  const int xz = std::countr_zero(xs.m);
  const uint64_t mx = xs.m >> xz;
  const int64_t ex = xs.e + xz;
  Split ys = split_double(y);
  const int yz = std::countr_zero(ys.m);
  const int64_t my = static_cast<int64_t>(ys.m >> yz) * (ys.neg ? -1 : 1);
  const int64_t ey = ys.e + yz;
  if (ey >= 0) {
    // |y| >= 2^21 and x != 1: no result of moderate size.
    if (static_cast<int64_t>(std::bit_width(static_cast<uint64_t>(my < 0 ? -my : my))) + ey > 21) {
      return std::nullopt;
    }
    const int64_t Y = my * (int64_t{1} << ey);
    if (mx == 1) return Dyadic{1, ex * Y};
    if (Y < 0) return std::nullopt;
    const auto M = small_power(mx, Y);
    if (!M) return std::nullopt;
    return Dyadic{*M, ex * Y};
  }
  const int64_t F = -ey;
  if (F > 11 || (mx != 1 && F > 6)) return std::nullopt;
  const int64_t root = int64_t{1} << F;
  if (ex % root != 0) return std::nullopt;
  uint64_t c = mx;
  for (int64_t i = 0; i < F; ++i) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(c)));  // c < 2^53: exact
    while (r * r > c) --r;
    while ((r + 1) * (r + 1) <= c) ++r;
    if (r * r != c) return std::nullopt;
    c = r;
  }
  const int64_t e_root = ex / root;
  if (c == 1) return Dyadic{1, e_root * my};
  if (my < 0) return std::nullopt;
  const auto M = small_power(c, my);
  if (!M) return std::nullopt;
  return Dyadic{*M, e_root * my};
}

}  // namespace

double pow_exact_path(double x, double y, double log_hi, double log_lo) {
  if (const auto d = exact_power(x, y)) return round_scaled(from_u64(d->M), d->E);
  const Split ys = split_double(y);
  const Int my = ys.neg ? neg(from_u64(ys.m)) : from_u64(ys.m);
  double last = std::numeric_limits<double>::quiet_NaN();  // kept only if no precision decides
  for (const int64_t P : kPrecisions) {
    const auto L = log_bounds(x, P, log_hi, log_lo);
    if (!L) continue;
    // t = y log(x), y = my 2^ey exactly.
    Int t_lo = shift(mul(my, ys.neg ? L->hi : L->lo), ys.e, Dir::down);
    Int t_hi = shift(mul(my, ys.neg ? L->lo : L->hi), ys.e, Dir::up);
    const double td = approx(t_lo, P);
    if (td > 710) return std::numeric_limits<double>::infinity();
    if (td < -746) return 0;
    const Scaled lo = exp_bound(t_lo, P, Dir::down);
    const Scaled hi = exp_bound(t_hi, P, Dir::up);
    const double a = round_scaled(lo.S, lo.X);
    const double b = round_scaled(hi.S, hi.X);
    if (same_bits(a, b)) return a;
    last = a;
  }
  return last;  // not reached: no result is known to need so many bits
}

double log10_exact_path(double x, double log_hi, double log_lo) {
  const Split xs = split_double(x);
  // log10(x) is exact only for x = 10^k = 5^k 2^k, a double for k <= 22 (and never half-way).
  const int zeros = std::countr_zero(xs.m);
  uint64_t p5 = 1;
  for (int k = 0; k <= 22; ++k, p5 *= 5) {
    if (xs.e + zeros == k && (xs.m >> zeros) == p5) return k;
  }
  double last = log_hi * 0.43429448190325176;  // kept only if no precision decides
  for (const int64_t P : kPrecisions) {
    const auto L = log_bounds(x, P, log_hi, log_lo);
    if (!L) continue;
    // 1/log(10): Newton's iteration I += I (1 - C I), then checked against the bracket of log(10).
    thread_local int64_t cached = -1;
    thread_local Bounds inv;
    if (cached != P) {
      const auto C = log_bounds(10.0, P, 2.302585092994046, 0.0);
      if (!C) continue;
      const Int one2 = one_at(2 * P);
      Int I = to_fixed(0.43429448190325176, P);
      for (int64_t bits = 40; bits < P + 16; bits *= 2) {
        const Int e = sub(one2, mul(C->lo, I));
        I = add(I, shift(mul(I, e), -2 * P, Dir::down));
      }
      // I is near 1/C_lo; 1/C_hi is about 100 units below it (the bracket of C is 512 wide).
      Bounds b{sub(I, from_u64(256)), add(I, from_u64(256))};
      if (cmp(mul(b.lo, C->hi), one2) > 0 || cmp(mul(b.hi, C->lo), one2) < 0) continue;
      inv = std::move(b);
      cached = P;
    }
    const Bounds r = mul_bounds(*L, inv);  // at scale 2P
    const double a = round_scaled(r.lo, -2 * P);
    const double b = round_scaled(r.hi, -2 * P);
    if (same_bits(a, b)) return a;
    last = a;
  }
  return last;
}

}  // namespace korvel::exact
