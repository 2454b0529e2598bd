#pragma once
// The drift of a record's zero: a quiet stretch after the burn, near the baseline and about as
// quiet, and the line from the baseline's level to its level, which the tare removes with
// --deriva.

#include <cstdint>
#include <vector>

#include "importer/tare.h"

namespace korvel {

// A quiet stretch after the burn, by the same rule: the second half of what follows the last
// sample above 5 % of the peak (both of the median of five), when it is about as quiet as the
// baseline and near it; its level is the mean of its samples near its median.
void find_after(const std::vector<double>& F, Tare& tare);

// The slope of the line from the baseline's mean, at its middle sample cb, to the mean of the
// quiet stretch after the burn, at its middle [N per sample]; sets tare.drift_removed and
// tare.drift, the slope per second at the rate w. Needs tare.after.
double drift_slope(Tare& tare, int32_t w, double cb);

}  // namespace korvel
