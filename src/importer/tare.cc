/*
 * Measures the zero of a force record and, when asked, subtracts it in place. The clipped top, the
 * start level, the baseline and the wiring test read F as it came, so they stand before the
 * subtraction; the noise, the peak and the crossings read F as it is left.
 */
#include "importer/tare.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "importer/baseline.h"
#include "importer/drift.h"
#include "importer/robust_level.h"
#include "importer/spikes.h"

namespace korvel {

void mean_and_sd(const std::vector<double>& F, long begin, long end, double& mean, double& sd) {
  double sum = 0;
  for (long k = begin; k < end; ++k) sum += F[static_cast<std::size_t>(k)];
  const auto count = static_cast<double>(end - begin);
  mean = sum / count;
  double squares = 0;
  for (long k = begin; k < end; ++k) {
    const double d = F[static_cast<std::size_t>(k)] - mean;
    squares += d * d;
  }
  sd = end - begin > 1 ? std::sqrt(squares / (count - 1)) : 0.0;
}

Tare tare_record(std::vector<double>& F, int32_t w, bool apply, bool drift) {
  Tare tare;
  if (F.empty()) return tare;
  const double top = F[peak_of(F)];  // runs at the top, before the tare
  // Each pass takes one run of equal values and jumps to its end: 0 5 5 5 3 gives a run of 3 at 5.
  for (std::size_t k = 0; k < F.size();) {
    std::size_t j = k + 1;
    while (j < F.size() && F[j] == F[k]) ++j;
    if (F[k] == top && static_cast<long>(j - k) > tare.clip_run) {
      tare.clip_run = static_cast<long>(j - k);
      tare.clip_value = F[k];
    }
    k = j;
  }
  {
    // A tenth of a second, but 10 samples at least: w = 80 takes 10, w = 1000 takes 100, and a
    // shorter record is taken whole.
    const long first =
        std::min<long>(static_cast<long>(F.size()), std::max<long>(kShortestStretch, w / 10));
    median_and_spread(F, 0, first, tare.start_level, tare.start_sd);
  }
  find_baseline(F, tare);
  if (tare.baseline) find_after(F, tare);
  // A burn below the start's level, far deeper than anything above it: the cell is wired
  // backwards.
  {
    double low = median5(F, 0), high = low;
    for (long k = 1; k < static_cast<long>(F.size()); ++k) {
      const double m = median5(F, k);
      low = std::min(low, m);
      high = std::max(high, m);
    }
    const double depth = tare.start_level - low;
    tare.lowest = low;
    // With a start at 2, a low of -98 and a high of 12, the depth 100 exceeds 3 * 10. The second
    // test keeps noise or rounding on a flat record from passing for a burn.
    tare.negative_burn = depth > 3 * (high - tare.start_level) &&
                         depth > std::max(6 * tare.start_sd, 1e-9 * std::fabs(low));
  }
  if (tare.baseline && apply) {
    tare.applied = true;
    // The centre index of the baseline, 49.5 for [0, 100). The drift line turns about it, so the
    // offset alone is subtracted there.
    const double cb = 0.5 * static_cast<double>(tare.begin + tare.end - 1);
    const double slope = drift && tare.after ? drift_slope(tare, w, cb) : 0.0;  // per sample
    for (std::size_t k = 0; k < F.size(); ++k)
      F[k] -= tare.offset + slope * (static_cast<double>(k) - cb);
  }
  if (tare.baseline) {
    double m;
    mean_and_sd_without(F, tare.begin, tare.end, tare.spikes, m, tare.sd);
    tare.pp = peak_to_peak_without(F, tare.begin, tare.end, tare.spikes);
  }
  const std::size_t p = peak_of(F);
  tare.peak = F[p];
  // Without the subtraction the 5 % counts from the offset: offset 2 and peak 102 give a level of
  // 7.
  const double zero = tare.applied ? 0.0 : tare.offset;
  const double level = zero + kShare * (tare.peak - zero);
  tare.i_rise = static_cast<long>(p);
  while (tare.i_rise > 0 && F[static_cast<std::size_t>(tare.i_rise - 1)] > level) --tare.i_rise;
  tare.i_fall = static_cast<long>(p);
  while (tare.i_fall + 1 < static_cast<long>(F.size()) &&
         F[static_cast<std::size_t>(tare.i_fall + 1)] > level)
    ++tare.i_fall;
  tare.Fzero = tare.baseline && tare.sd > 0 ? 4 * tare.sd : 0.005 * tare.peak;
  return tare;
}

}  // namespace korvel
