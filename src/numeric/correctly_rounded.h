#pragma once
// pow and log10 correctly rounded: the double nearest the exact x^y or log10(x), ties to even, for
// every double argument, so that they give the same bits on every machine and C library. Special
// values as C's pow and log10 define them (C17 F.10.4.4 and F.10.3.8): pow(x, +-0) = 1 and
// pow(1, y) = 1 even for NaN, NaN otherwise propagates, a negative finite base needs an integer
// exponent (NaN otherwise) and an odd one keeps its sign, the signed zeros and infinities of the
// standard, overflow to +-infinity and underflow to zero or a subnormal, rounded to nearest like
// any other result. log10 of +-0 is -infinity, of a negative number NaN, log10(1) = +0. errno and
// the floating-point exception flags are left alone.
//
// The results do not depend on the floating-point environment beyond round to nearest: the
// functions give the same bits with and without flush-to-zero and denormals-are-zero (a subnormal
// argument is read from its bits, and no intermediate result is subnormal), and with or without
// fused multiply-add in the hardware (the project builds with -ffp-contract=off; the fast path's
// fused build calls fma only where it says so, and its bounds are proven for it too).
//
// How: a fast path in double-double arithmetic, log(x) from a table (tools/
// gen_correctly_rounded_tables.py) and a polynomial, exp from a table of 2^(j/256) and a
// polynomial, with a proven bound on its relative error; the result is returned when every value
// inside that bound rounds to the same double. Otherwise (about once in 10^5 calls or less) the
// exact path in numeric/exact_path.h decides with interval arithmetic on big integers at growing
// precision, after it has settled the results that are exact or exactly half-way between two
// doubles, for which no precision would do.

namespace korvel {

double cr_pow(double x, double y);
double cr_log10(double x);

// The two builds of the fast path, for the tests and the benchmarks: cr_pow and cr_log10 take the
// fused one when the processor has fused multiply-add (x86-64's FMA, read once from its feature
// bits, whatever the C library chooses for itself) and the plain one otherwise; both give the
// same, correctly rounded, bits. The fused ones may be called only when fused_available().
namespace cr_paths {
bool fused_available();
double pow_plain(double x, double y);
double pow_fused(double x, double y);
double log10_plain(double x);
double log10_fused(double x);
}  // namespace cr_paths

}  // namespace korvel
