#pragma once
// The exact path of cr_pow and cr_log10, for the arguments whose rounding the fast path could not
// decide. First the results that are exact or exactly half-way between two doubles are found
// (x^y = M 2^E with a small odd M; log10(10^k) = k) and rounded as they are. Every other result is
// bracketed with interval arithmetic on big integers in fixed point, each operation rounded
// outward, at 224 fractional bits, then 480, 992, ... until both ends of the interval round to the
// same double (Ziv's strategy; such a result is never on a rounding boundary, so some precision
// decides it). The arithmetic is on integers only, so no floating-point mode matters.
//
// log_hi + log_lo: an approximation of log(x) to start the Newton iteration (any accuracy gives
// correct results; better than 2^-60 keeps it short).

namespace korvel::exact {

// x > 0 finite (a subnormal too), 2^-65 <= |y| <= 2^80, x^y below 2^1024 within 2^-30.
double pow_exact_path(double x, double y, double log_hi, double log_lo);

// x > 0 finite, not 1.
double log10_exact_path(double x, double log_hi, double log_lo);

}  // namespace korvel::exact
