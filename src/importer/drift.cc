/*
 * Finds a quiet stretch after the burn and measures how far the zero has moved there. find_after
 * fills the after fields of the tare, or leaves them alone when no stretch qualifies; drift_slope
 * relies on them.
 */
#include "importer/drift.h"

#include <algorithm>
#include <cmath>

#include "importer/robust_level.h"
#include "importer/spikes.h"

namespace korvel {

void find_after(const std::vector<double>& F, Tare& tare) {
  const auto n = static_cast<long>(F.size());
  const double m = tare.offset;
  double top = median5(F, 0);
  for (long k = 1; k < n; ++k) top = std::max(top, median5(F, k));
  const double level = m + kShare * (top - m);
  long fall = n - 1;
  while (fall > 0 && !(median5(F, fall) > level)) --fall;
  // Half of the tail is skipped: with n = 1000 and fall = 399, begin is 699.
  const long begin = fall + (n - fall) / 2;
  if (n - begin < kShortestStretch) return;
  double median, spread;
  median_and_spread(F, begin, n, median, spread);
  const double off = std::max(5 * spread, 0.01 * (top - m));
  const std::vector<long> outside = far_off(F, begin, n, median, off);
  double ma, sda;
  mean_and_sd_without(F, begin, n, outside, ma, sda);
  // Negated comparisons make a NaN fail the test.
  if (!(sda <= std::max(3 * tare.sd, 0.01 * (top - m))) ||
      !(std::fabs(ma - m) < kShare * (top - m)))
    return;
  tare.after = true;
  tare.after_begin = begin;
  tare.after_end = n;
  tare.after_mean = ma;
}

double drift_slope(Tare& tare, int32_t w, double cb) {
  // The middle sample: [700, 1000) gives 849.5. It must differ from cb, which divides below.
  const double ca = 0.5 * static_cast<double>(tare.after_begin + tare.after_end - 1);
  const double slope = (tare.after_mean - tare.offset) / (ca - cb);
  tare.drift_removed = true;
  tare.drift = slope * w;
  return slope;
}

}  // namespace korvel
