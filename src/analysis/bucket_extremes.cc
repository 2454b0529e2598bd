/*
 * Thins series that share one index axis to a single ascending list of sample indices, keeping the
 * lowest and highest value of each series in every bucket plus both ends of the record. All spans
 * must be at least as long as the first.
 */
#include "analysis/bucket_extremes.h"

#include <algorithm>

namespace korvel {

std::vector<std::size_t> bucket_extremes(std::span<const std::span<const double>> series,
                                         std::size_t buckets) {
  const std::size_t n = series.empty() ? 0 : series[0].size();
  std::vector<std::size_t> kept;
  if (n <= 2 * buckets || buckets == 0) {
    kept.resize(n);
    for (std::size_t i = 0; i < n; ++i) kept[i] = i;
    return kept;
  }
  kept.reserve(2 * buckets * series.size() + 2);
  kept.push_back(0);
  std::vector<std::size_t> here;
  for (std::size_t b = 0; b < buckets; ++b) {
    // Bucket b holds the samples [n b / buckets, n (b + 1) / buckets).
    const std::size_t first = n * b / buckets;
    // Ten samples in three buckets split as 0-2, 3-5 and 6-9, without gaps or overlap.
    const std::size_t end = n * (b + 1) / buckets;
    here.clear();
    for (const std::span<const double>& y : series) {
      // end marks "none found", which remains if the bucket holds only NaN.
      std::size_t lo = end, hi = end;
      for (std::size_t i = first; i < end; ++i) {
        if (y[i] != y[i]) continue;  // NaN
        if (lo == end || y[i] < y[lo]) lo = i;
        if (hi == end || y[i] > y[hi]) hi = i;
      }
      if (lo != end) here.push_back(lo);
      if (hi != end) here.push_back(hi);
    }
    std::sort(here.begin(), here.end());
    for (std::size_t i : here) {
      // Indices arrive in ascending order, so comparing with the last one kept removes every
      // duplicate.
      if (i != kept.back()) kept.push_back(i);
    }
  }
  if (kept.back() != n - 1) kept.push_back(n - 1);
  return kept;
}

}  // namespace korvel
