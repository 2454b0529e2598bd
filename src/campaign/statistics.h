#pragma once
// The comparison of the firings of a campaign, figure by figure: mean, standard deviation and
// coefficient of variation of the figure over the firings that have it, and each firing's
// deviation from the mean. The standard deviation is the sample one (divided by n - 1): the
// firings are a sample of what the motor does. A firing whose figure lies more than two
// standard deviations from the mean is marked; with n firings no value can lie further than
// (n - 1)/sqrt(n) deviations, so a mark needs at least six firings.

#include <optional>
#include <vector>

#include "campaign/firing.h"

namespace korvel {

struct FigureStats {
  Figure figure = kIt;
  int n = 0;        // firings that have the figure
  double mean = 0;  // of those firings
  double sd = 0;    // sample standard deviation (NaN for a single firing)
  double cv = 0;    // 100 sd / mean [%]
  std::vector<std::optional<double>> deviation;  // per firing, (x - mean) 100 / mean [%]
  std::vector<bool> marked;                      // per firing, |x - mean| > 2 sd
};

// One entry per figure that at least one firing has, in the order of the figures.
std::vector<FigureStats> compare_firings(const std::vector<Firing>& firings);

}  // namespace korvel
