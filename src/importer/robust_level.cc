/*
 * Medians taken over slices of a force record, with bounds that the caller keeps inside F.
 * median_of selects for the spread, the noise and the level change and works on a copy, so F keeps
 * its order; median5 sorts a small array of its own, so a call per sample allocates nothing.
 */
#include "importer/robust_level.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvel {

std::size_t peak_of(const std::vector<double>& F) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < F.size(); ++k)
    if (F[k] > F[best]) best = k;
  return best;
}

double median5(const std::vector<double>& F, long k) {
  const auto n = static_cast<long>(F.size());
  const long first = std::max(0L, k - 2), last = std::min(n - 1, k + 2);
  if (first > last) return NAN;  // no sample at all
  std::array<double, 5> v{};
  const auto m = static_cast<std::size_t>(std::min(last - first + 1, 5L));
  for (std::size_t j = 0; j < m; ++j) v[j] = F[static_cast<std::size_t>(first) + j];
  std::sort(v.begin(), v.begin() + static_cast<long>(m));
  // Near the ends the window shrinks: {1, 9, 2} at k = 0 gives 2, {1, 2, 4, 9} at k = 1 gives 3.
  return m % 2 == 1 ? v[m / 2] : 0.5 * (v[m / 2 - 1] + v[m / 2]);
}

double median_of(std::vector<double> v) {
  if (v.empty()) return NAN;
  const auto mid = v.begin() + static_cast<long>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (v.size() % 2 == 1) return *mid;
  // nth_element leaves nothing larger before mid, so the other middle value of an even count is
  // the maximum there: 4 1 3 2 gives 3 and 2, median 2.5.
  return 0.5 * (*mid + *std::max_element(v.begin(), mid));
}

void median_and_spread(const std::vector<double>& F, long begin, long end, double& median,
                       double& sd) {
  std::vector<double> v(F.begin() + begin, F.begin() + end);
  median = median_of(v);
  for (double& x : v) x = std::fabs(x - median);
  sd = kMadToSd * median_of(std::move(v));
}

double sample_noise(const std::vector<double>& F, long begin, long end) {
  std::vector<double> d;
  for (long k = begin + 1; k < end; ++k)
    d.push_back(F[static_cast<std::size_t>(k)] - F[static_cast<std::size_t>(k - 1)]);
  const double m = median_of(d);
  for (double& x : d) x = std::fabs(x - m);
  // The difference of two independent samples has twice the variance of one, hence the root.
  return kMadToSd * median_of(std::move(d)) / std::sqrt(2.0);
}

double level_change(const std::vector<double>& F, long begin, long end) {
  const long q = std::max(1L, (end - begin) / 4);
  double first, last, spread;
  median_and_spread(F, begin, begin + q, first, spread);
  median_and_spread(F, end - q, end, last, spread);
  return last - first;
}

}  // namespace korvel
