#pragma once
// The correctly rounded references, from MPFR: the double nearest the exact x^y or log10(x), ties
// to even, with the double format's subnormals, overflow and underflow. Each thread that calls
// them first calls use_double_range() (MPFR's exponent range is per thread).

namespace korvel::reference {

void use_double_range();
double pow(double x, double y);
double log10(double x);

// The same bits, NaN matching any NaN.
bool same_double(double a, double b);

}  // namespace korvel::reference
