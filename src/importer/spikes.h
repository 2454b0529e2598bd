#pragma once
// The spikes of a quiet stretch: its samples that stand far off its median (a reading fault, a
// knock on the stand), left out of its mean (the tare), its noise and its peak to peak, and told.

#include <vector>

namespace korvel {

// The samples of F[begin, end) that lie farther than off from median (or are no number), in
// order.
std::vector<long> far_off(const std::vector<double>& F, long begin, long end, double median,
                          double off);

// Mean and standard deviation of F[begin, end) without the samples listed (sorted).
void mean_and_sd_without(const std::vector<double>& F, long begin, long end,
                         const std::vector<long>& outside, double& mean, double& sd);

// The largest less the smallest of F[begin, end) without the samples listed (sorted).
double peak_to_peak_without(const std::vector<double>& F, long begin, long end,
                            const std::vector<long>& outside);

}  // namespace korvel
