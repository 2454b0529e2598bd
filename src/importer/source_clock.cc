/*
 * Interval statistics of a list of sample times, and a count of the samples in a span of time.
 * Both need ascending times; source_clock also divides by each interval, so equal times would give
 * an infinite rate.
 */
#include "importer/source_clock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

SourceClock source_clock(std::span<const double> t) {
  SourceClock c;
  if (t.size() < 2) return c;
  std::vector<double> h(t.size() - 1);
  for (std::size_t k = 1; k < t.size(); ++k) h[k - 1] = t[k] - t[k - 1];
  c.intervals = static_cast<long>(h.size());
  std::vector<double> sorted = h;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  const double median = n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
  c.median_rate = 1 / median;
  double longest = 0, sum = 0;
  for (double x : h) {
    // A gap is kept out of longest but still enters the mean and the spread of the rates:
    // intervals 1, 1, 8 have median 1, one gap of 8 and a lowest rate of 1.
    if (x > kGapIntervals * median) {
      ++c.gaps;
      c.longest_gap = std::max(c.longest_gap, x);
    } else {
      longest = std::max(longest, x);
    }
    sum += 1 / x;
  }
  c.lowest_rate = 1 / longest;
  const double mean = sum / static_cast<double>(n);
  double squares = 0;
  for (double x : h) squares += (1 / x - mean) * (1 / x - mean);
  c.rate_sd = n > 1 ? std::sqrt(squares / static_cast<double>(n - 1)) : 0.0;
  return c;
}

long samples_within(std::span<const double> t, double from, double to) {
  const auto lo = std::lower_bound(t.begin(), t.end(), from);
  const auto hi = std::upper_bound(t.begin(), t.end(), to);
  // With to before from, hi does not pass lo and the count is 0.
  return hi > lo ? static_cast<long>(hi - lo) : 0;
}

}  // namespace korvel
