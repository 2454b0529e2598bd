#pragma once
// Error-free transformations and double-double arithmetic without fused multiply-add (Knuth's
// two_sum, Dekker's split and product). They hold in round to nearest for operands whose products
// neither overflow nor come near the subnormal range; the callers keep every operand and every
// error term normal, so flush-to-zero and denormals-are-zero change nothing in them.

namespace korvel::dd {

// hi + lo, an unevaluated sum.
struct DD {
  double hi;
  double lo;
};

// s + e == a + b exactly, s = a + b rounded.
inline DD two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

// The same when |a| >= |b| (or a == 0).
inline DD fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// hi + lo == a, each with at most 26 significant bits (Veltkamp).
inline DD split(double a) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double hi = t - (t - a);
  return {hi, a - hi};
}

// p + e == a * b exactly, p = a * b rounded (Dekker).
inline DD two_prod(double a, double b) {
  const double p = a * b;
  const DD as = split(a);
  const DD bs = split(b);
  const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

// a * b, relative error below 2^-102, normalized.
inline DD mul(DD a, DD b) {
  DD p = two_prod(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return fast_two_sum(p.hi, p.lo);
}

// a + b, normalized; relative error below 2^-103 when a and b do not cancel by more than half.
inline DD add(DD a, DD b) {
  DD s = two_sum(a.hi, b.hi);
  s.lo += a.lo + b.lo;
  return fast_two_sum(s.hi, s.lo);
}

}  // namespace korvel::dd
