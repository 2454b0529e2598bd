#include "importer/baseline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "importer/robust_level.h"
#include "importer/spikes.h"

namespace korvel {

namespace {

// A quiet stretch of F[from, p) before the burn that peaks at p (top: the peak of the median of
// five), when one is there.
struct Stretch {
  BaselineFault fault = BaselineFault::none;
  long begin = 0, end = 0;
  long first_clear = 0;  // the start of the rise after it
  double mean = 0, sd = 0;
  double change = 0;          // of its level, first quarter to last [N]
  std::vector<long> outside;  // its spikes
};

Stretch quiet_stretch(const std::vector<double>& F, long from, long p, double top) {
  Stretch q;
  double lo = median5(F, from);
  for (long k = from + 1; k < p; ++k) lo = std::min(lo, median5(F, k));
  const double half = lo + 0.5 * (top - lo);
  long rise = from;
  while (rise < p && !(median5(F, rise) > half)) ++rise;
  if (!(top > lo) || !(median5(F, rise) > half)) {
    q.fault = BaselineFault::no_burn;
    return q;
  }
  const long candidate = from + (rise - from) * 4 / 5;
  if (candidate - from < kShortestStretch) {
    q.fault = BaselineFault::burning_at_start;
    return q;
  }
  double b, sd;
  median_and_spread(F, from, candidate, b, sd);
  const double clear = b + std::max(5 * sd, 0.01 * (top - b));
  q.first_clear = rise;  // the start of the rise that leads to the burn
  while (q.first_clear > from && median5(F, q.first_clear - 1) > clear) --q.first_clear;
  q.begin = from;
  q.end = from + (q.first_clear - from) * 9 / 10;
  if (q.end - from < kShortestStretch) {
    q.fault = BaselineFault::burning_at_start;
    return q;
  }
  median_and_spread(F, q.begin, q.end, b, sd);
  const double off = std::max(5 * sd, 0.01 * (top - b));
  q.outside = far_off(F, q.begin, q.end, b, off);
  mean_and_sd_without(F, q.begin, q.end, q.outside, q.mean, q.sd);
  q.change = level_change(F, q.begin, q.end);
  const double noise = sample_noise(F, q.begin, q.end);
  if (!(std::fabs(q.change) <= std::max(2 * noise, 0.01 * (top - q.mean))))
    q.fault = BaselineFault::not_quiet;  // the start of the rise, or a drift
  return q;
}

}  // namespace

void find_baseline(const std::vector<double>& F, Tare& tare) {
  const auto n = static_cast<long>(F.size());
  long p = 0;  // the peak of the smoothed force
  double top = median5(F, 0);
  for (long k = 1; k < n; ++k)
    if (const double m = median5(F, k); m > top) top = m, p = k;
  // A peak that does not stand clearly out of the noise of the start is no burn.
  if (!(top - tare.start_level > std::max(6 * tare.start_sd, 1e-9 * std::fabs(top)))) {
    tare.fault = BaselineFault::no_burn;
    return;
  }
  if (p < 2 * kShortestStretch) {
    tare.fault = BaselineFault::burning_at_start;
    return;
  }
  Stretch q = quiet_stretch(F, 0, p, top);
  if (q.fault != BaselineFault::none) {
    tare.fault = q.fault;
    tare.start_change = q.change;
    return;
  }
  for (int steps = 0; steps < 3; ++steps) {
    Stretch later = quiet_stretch(F, q.first_clear, p, top);
    if (later.fault != BaselineFault::none) break;
    if (!tare.stepped) tare.level_before = q.mean;
    tare.stepped = true;
    q = std::move(later);
  }
  tare.baseline = true;
  tare.begin = q.begin;
  tare.end = q.end;
  tare.offset = q.mean;
  tare.sd = q.sd;
  for (long k : q.outside) tare.spike_values.push_back(F[static_cast<std::size_t>(k)]);
  tare.spikes = std::move(q.outside);
}

bool find_quiet_after(const std::vector<double>& F, long& begin, long& end,
                      std::vector<long>& outside) {
  const auto n = static_cast<long>(F.size());
  double top = median5(F, 0);
  for (long k = 1; k < n; ++k) top = std::max(top, median5(F, k));
  if (!(top > 0)) return false;
  long fall = n - 1;
  while (fall > 0 && !(median5(F, fall) > kShare * top)) --fall;
  begin = fall + (n - fall) / 2;
  end = n;
  if (fall == 0 || end - begin < kShortestStretch) return false;
  double median, spread;
  median_and_spread(F, begin, end, median, spread);
  const double off = std::max(5 * spread, 0.01 * top);
  outside = far_off(F, begin, end, median, off);
  const double change = level_change(F, begin, end);
  const double noise = sample_noise(F, begin, end);
  return std::fabs(change) <= std::max(2 * noise, 0.01 * top) && std::fabs(median) < kShare * top;
}

}  // namespace korvel
