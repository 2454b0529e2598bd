#pragma once
// The quiet baseline before ignition that the tare takes as the record's zero, and, where there
// is none, a quiet stretch after the burn on the file's own zero (for the noise).

#include <vector>

#include "importer/tare.h"

namespace korvel {

// The quiet baseline: the samples before the force first rises clearly above the noise, found
// and measured by robust statistics, so that a few spikes or dropouts neither hide it nor move
// its level, and noise of some percent of the peak does not hide it either. Every search runs on
// the median of five samples. The burn is where the force first passes half the way from the
// lowest level before the peak to the peak; the median and the median absolute deviation of
// the four fifths before it give the level and the noise; the baseline then ends a tenth before
// the start of the rise, the first sample of the run up to the burn that stands clearly (five
// standard deviations, or 1 % of the peak) above that level. Its samples that stand as far off
// the baseline's median are spikes: left out of its mean (the tare) and of its noise, and told.
// A baseline whose level changes from its first quarter to its last by more than twice the
// noise of neighbouring samples (or 1 % of the peak) is no baseline: a drift, a step, or the
// rise already under way. Where the run up to the burn holds a quiet stretch of its own (the
// level stepped up before the burn), that stretch, the one just before the burn, is the
// baseline: its zero is the one at ignition.
void find_baseline(const std::vector<double>& F, Tare& tare);

// Without a baseline: a quiet stretch after the burn on the file's own zero, the second half of
// what follows the last sample above 5 % of the peak (of the median of five), when its level
// changes from its first quarter to its last by no more than twice the noise of neighbouring
// samples (or 1 % of the peak) and lies within 5 % of the peak of the zero. Its samples far off
// its median are left out, as the baseline's spikes are.
bool find_quiet_after(const std::vector<double>& F, long& begin, long& end,
                      std::vector<long>& outside);

}  // namespace korvel
