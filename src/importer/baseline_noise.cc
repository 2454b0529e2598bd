/*
 * Measures the noise of a quiet stretch and how uncertain that noise leaves its mean.
 * baseline_noise takes the mean first, then the squares and lagged products about it, and passes
 * the count and correlation to correlated_mean_variance. The reading resolution is found
 * independently of these.
 */
#include "importer/baseline_noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/correctly_rounded.h"

namespace korvel {

double correlated_mean_variance(long n, double rho) {
  if (n < 1) return NAN;
  const auto count = static_cast<double>(n);
  if (rho == 0) return 1 / count;
  // rho must not be 1, which would divide by zero. For n = 2 and rho = 0.5, rest is 0.75 and the
  // variance (1 + 2 x 0.25) / 2 = 0.75, against 0.5 for independent samples.
  const double rest = (1 - cr_pow(rho, count)) / (count * (1 - rho));
  return (1 + 2 * rho / (1 - rho) * (1 - rest)) / count;
}

BaselineNoise baseline_noise(std::span<const double> F, long begin, long end,
                             std::span<const long> outside) {
  BaselineNoise b;
  std::vector<bool> kept(static_cast<std::size_t>(std::max(0L, end - begin)), true);
  for (long k : outside) kept[static_cast<std::size_t>(k - begin)] = false;
  const auto in = [&](long k) { return kept[static_cast<std::size_t>(k - begin)]; };
  const auto at = [&](long k) { return F[static_cast<std::size_t>(k)]; };
  double sum = 0;
  for (long k = begin; k < end; ++k) {
    if (!in(k)) continue;
    sum += at(k);
    ++b.samples;
  }
  if (b.samples < 1) return b;
  b.mean = sum / static_cast<double>(b.samples);
  double squares = 0, lagged = 0;
  for (long k = begin; k < end; ++k) {
    if (!in(k)) continue;
    const double d = at(k) - b.mean;
    squares += d * d;
    if (k + 1 < end && in(k + 1)) lagged += d * (at(k + 1) - b.mean);
  }
  // One sample or a constant baseline returns here with sd, rho and u_mean at 0, avoiding 0 / 0.
  if (b.samples < 2 || !(squares > 0)) return b;
  b.sd = std::sqrt(squares / static_cast<double>(b.samples - 1));
  b.rho = lagged / squares;
  b.u_mean = b.sd * std::sqrt(correlated_mean_variance(b.samples, b.rho));
  return b;
}

double reading_resolution(std::span<const double> values) {
  std::vector<double> v;
  v.reserve(values.size());
  for (double x : values)
    if (std::isfinite(x)) v.push_back(x);
  // Once sorted, the smallest step lies between neighbours: 3, 1, 1, 1.5 gives 0.5.
  std::sort(v.begin(), v.end());
  double step = 0;
  for (std::size_t k = 1; k < v.size(); ++k) {
    const double d = v[k] - v[k - 1];  // inf between readings beyond half the double range
    if (d > 0 && std::isfinite(d) && (step == 0 || d < step)) step = d;
  }
  return step;
}

}  // namespace korvel
