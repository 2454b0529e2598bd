#pragma once
// The burn-rate law r = a P^n fitted to points (P, r) by least squares on their logarithms:
// log10 r [mm/s] = log10 a + n log10 P [MPa], the straight line through the points with the least
// sum of squared residuals. The standard errors are the regression's: with s^2 = SSE / (N - 2),
// u(n) = sqrt(s^2 / Sxx) and u(log10 a) = sqrt(s^2 (1/N + mean(x)^2 / Sxx)), carried to a as
// u(a) = a ln(10) u(log10 a). Logarithms and powers are the correctly rounded ones, so the
// figures are the same on every machine.

#include <cstdint>
#include <span>

namespace korvel {

struct LawFit {
  int32_t points = 0;  // points of the fit
  double a = 0;        // coefficient [mm/s, P in MPa]
  double n = 0;        // pressure exponent
  double a_SI = 0;     // the coefficient in SI units [m/s, P in Pa]: a 1e-3 / 1e6^n
  double u_a = 0;      // standard error of a [mm/s]; NaN with fewer than three points
  double u_n = 0;      // standard error of n; NaN with fewer than three points
  double r2 = 0;       // coefficient of determination of the fit of the logarithms
  double p_min = 0;    // smallest and largest pressure of the points [Pa]
  double p_max = 0;
};

// The fit of the points P[k] [Pa, absolute], r[k] [m/s], taken in their order. With fewer than
// two points, or all at one pressure, a and n are NaN.
LawFit fit_law(std::span<const double> P, std::span<const double> r);

// The means of x and y and the sums of the products of their deviations from them, each sum
// taken in the points' order (x and y of one size, at least one point).
struct CenteredSums {
  double xm = 0, ym = 0;             // means
  double Sxx = 0, Sxy = 0, Syy = 0;  // sums of dx dx, dx dy, dy dy
};
CenteredSums centered_sums(std::span<const double> x, std::span<const double> y);

// a [m/s, P in Pa] from a [mm/s, P in MPa]: a 1e-3 / 1e6^n.
double a_in_si(double a_mm, double n);

// The rate of the law at P [Pa]: a (P / 1e6)^n [mm/s].
double law_rate(const LawFit& fit, double P);

}  // namespace korvel
