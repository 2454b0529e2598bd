/*
 * Fits the power law as a straight line through logarithms and converts its coefficient to SI
 * units. fit_law takes its sums from centered_sums, which the law check's own regression also
 * uses, and law_rate evaluates a finished fit.
 */
#include "burnrate/law_fit.h"

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/correctly_rounded.h"

namespace korvel {

namespace {

constexpr double kLn10 = 2.302585092994046;  // ln(10), the double nearest

}  // namespace

// For a = 5 and n = 0.5 this gives 5e-3 / 1e3 = 5e-6.
double a_in_si(double a_mm, double n) { return a_mm * 1e-3 / cr_pow(1e6, n); }

double law_rate(const LawFit& fit, double P) { return fit.a * cr_pow(P / 1e6, fit.n); }

CenteredSums centered_sums(std::span<const double> x, std::span<const double> y) {
  CenteredSums c;
  const std::size_t count = x.size();
  const double N = static_cast<double>(count);
  double sx = 0, sy = 0;
  for (std::size_t k = 0; k < count; ++k) {
    sx += x[k];
    sy += y[k];
  }
  c.xm = sx / N;
  c.ym = sy / N;
  // A second pass, because the deviations need the finished means.
  for (std::size_t k = 0; k < count; ++k) {
    const double dx = x[k] - c.xm, dy = y[k] - c.ym;
    c.Sxx += dx * dx;
    c.Sxy += dx * dy;
    c.Syy += dy * dy;
  }
  return c;
}

LawFit fit_law(std::span<const double> P, std::span<const double> r) {
  LawFit f;
  const std::size_t count = P.size();
  f.points = static_cast<int32_t>(count);
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN goes in first so that an early return cannot pass for a law with zero coefficients.
  f.a = f.n = f.a_SI = f.u_a = f.u_n = f.r2 = f.p_min = f.p_max = nan;
  if (count == 0) return f;
  std::vector<double> x(count), y(count);
  f.p_min = f.p_max = P[0];
  for (std::size_t k = 0; k < count; ++k) {
    // Subtracting 6 turns Pa into MPa and adding 3 turns m/s into mm/s: 1e7 Pa and 0.01 m/s both
    // become 1.
    x[k] = cr_log10(P[k]) - 6;
    y[k] = cr_log10(r[k]) + 3;
    f.p_min = std::fmin(f.p_min, P[k]);
    f.p_max = std::fmax(f.p_max, P[k]);
  }
  const double N = static_cast<double>(count);
  const auto [xm, ym, Sxx, Sxy, Syy] = centered_sums(x, y);
  if (count < 2 || !(Sxx > 0)) return f;
  f.n = Sxy / Sxx;
  const double b = ym - f.n * xm;
  double SSE = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double e = y[k] - (b + f.n * x[k]);
    SSE += e * e;
  }
  f.a = cr_pow(10, b);
  f.a_SI = a_in_si(f.a, f.n);
  f.r2 = 1 - SSE / Syy;
  // Two points fit exactly and leave N - 2 = 0 to divide by, so the errors stay NaN.
  if (count > 2) {
    const double s2 = SSE / (N - 2);
    f.u_n = std::sqrt(s2 / Sxx);
    f.u_a = f.a * kLn10 * std::sqrt(s2 * (1 / N + xm * xm / Sxx));
  }
  return f;
}

}  // namespace korvel
