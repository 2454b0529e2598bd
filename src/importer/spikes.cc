/*
 * Finds the outlying samples of a stretch, then measures the stretch without them. The two
 * measuring functions walk [begin, end) with a cursor o into the list, which moves on only when
 * its entry equals k. The list must therefore ascend and hold no index before begin: such an entry
 * would hold the cursor still, and the later ones would be counted.
 */
#include "importer/spikes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace korvel {

std::vector<long> far_off(const std::vector<double>& F, long begin, long end, double median,
                          double off) {
  std::vector<long> outside;
  // The negated <= also holds for NaN, which a plain > would let through.
  for (long k = begin; k < end; ++k)
    if (!(std::fabs(F[static_cast<std::size_t>(k)] - median) <= off)) outside.push_back(k);
  return outside;
}

void mean_and_sd_without(const std::vector<double>& F, long begin, long end,
                         const std::vector<long>& outside, double& mean, double& sd) {
  double sum = 0;
  long count = 0;
  std::size_t o = 0;
  for (long k = begin; k < end; ++k) {
    if (o < outside.size() && outside[o] == k) {
      ++o;
      continue;
    }
    sum += F[static_cast<std::size_t>(k)];
    ++count;
  }
  // At least one sample must stay unlisted, or this is 0 / 0.
  mean = sum / static_cast<double>(count);
  double squares = 0;
  o = 0;
  for (long k = begin; k < end; ++k) {
    if (o < outside.size() && outside[o] == k) {
      ++o;
      continue;
    }
    const double d = F[static_cast<std::size_t>(k)] - mean;
    squares += d * d;
  }
  sd = count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
}

double peak_to_peak_without(const std::vector<double>& F, long begin, long end,
                            const std::vector<long>& outside) {
  double lo = INFINITY, hi = -INFINITY;
  std::size_t o = 0;
  for (long k = begin; k < end; ++k) {
    if (o < outside.size() && outside[o] == k) {
      ++o;
      continue;
    }
    lo = std::min(lo, F[static_cast<std::size_t>(k)]);
    hi = std::max(hi, F[static_cast<std::size_t>(k)]);
  }
  return hi - lo;
}

}  // namespace korvel
