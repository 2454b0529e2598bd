#pragma once
// The stand file's own clock, from the times of its samples (sorted, repeated times merged):
// what a board that delivers its samples unevenly (80 per second with a spread of 20, as common
// load-cell amplifiers do) leaves of the sampling, before the record is written at one rate.

#include <cmath>
#include <span>

namespace korvel {

struct SourceClock {
  long intervals = 0;        // between neighbouring samples
  double median_rate = NAN;  // 1 / the median interval [Hz]
  double lowest_rate = NAN;  // 1 / the longest interval that is not a gap [Hz]
  double rate_sd = NAN;      // standard deviation of 1 / interval over every interval [Hz]
  long gaps = 0;             // intervals over kGapIntervals median intervals
  double longest_gap = 0;    // [s], 0 without gaps
};

// An interval longer than this many median intervals is a gap.
inline constexpr double kGapIntervals = 3;

// The clock of the times t (ascending, no two alike); NaN rates for fewer than two.
SourceClock source_clock(std::span<const double> t);

// The samples of t within [from, to].
long samples_within(std::span<const double> t, double from, double to);

}  // namespace korvel
