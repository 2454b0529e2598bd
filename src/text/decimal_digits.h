#pragma once
// Exact decimal digits of a double, rounded to nearest with ties to even. A fast path scales the
// value by an exact power of ten in double precision and keeps its result only when the rounding
// is certain despite the one rounding error of the scaling; otherwise the exact library
// conversion decides.

// |x| (finite) rounded to p significant digits, 1 <= p <= 17: writes the p digits to digits and
// returns the decimal exponent of the first one (0 for x = 0, whose digits are all '0').

namespace korvel {

int significant_digits(double x, int p, char* digits);

// |x| (finite) rounded to d digits after the point, 0 <= d <= 17: writes the integer digits (at
// least one, "0" for values below 1) and then the d fraction digits, and returns how many
// characters were written. digits must hold 330 characters.
int fixed_digits(double x, int d, char* digits, int* integer_digits);

}  // namespace korvel
