#pragma once
// The robust statistics the rules of a record's zero share (the baseline, its spikes, the drift,
// the tare): medians and median absolute deviations, so that a few spikes or dropouts neither
// hide a quiet stretch nor move its level.

#include <cstddef>
#include <vector>

namespace korvel {

inline constexpr long kShortestStretch = 10;  // samples of a quiet stretch, at least
inline constexpr double kShare = 0.05;        // the burn stands above this share of the peak
inline constexpr double kMadToSd = 1.4826;    // standard deviations per median absolute deviation

// The first sample of the largest F (0 for none).
std::size_t peak_of(const std::vector<double>& F);

// The median of the five samples around k (fewer at the ends): a lone spike or dropout, or two
// side by side, does not move it. NaN when F holds no sample there.
double median5(const std::vector<double>& F, long k);

// The median of v; NaN when empty.
double median_of(std::vector<double> v);

// The median of F[begin, end) and the standard deviation its median absolute deviation gives.
void median_and_spread(const std::vector<double>& F, long begin, long end, double& median,
                       double& sd);

// The noise of F[begin, end) from the differences of neighbouring samples (the median absolute
// deviation of the differences, over the square root of two): a step or a drift in the stretch
// does not count as noise.
double sample_noise(const std::vector<double>& F, long begin, long end);

// The change of level across F[begin, end): the median of its last quarter less that of its
// first.
double level_change(const std::vector<double>& F, long begin, long end);

}  // namespace korvel
