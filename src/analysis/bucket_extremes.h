#pragma once
// The samples a chart of a long record keeps: the record is cut into buckets of equal numbers of
// samples, and each bucket keeps the samples of the smallest and the largest value of each
// series, in time order, so that the peaks and the dips of every series survive, however long
// the record; the first and the last sample are always kept. A record of no more samples than
// twice the buckets keeps them all. NaN values take no part in the choice.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

// The indices (0-based, increasing, no repeats) of the samples kept of series that share their
// samples (each of the same length n).
std::vector<std::size_t> bucket_extremes(std::span<const std::span<const double>> series,
                                         std::size_t buckets);

}  // namespace korvel
