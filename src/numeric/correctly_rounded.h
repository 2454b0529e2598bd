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
// fused multiply-add in the hardware (none is used; the project builds with -ffp-contract=off).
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

}  // namespace korvel
