/*
 * Averages Newton iterations per trial over a stretch; between the two thresholds the previous
 * choice stands.
 */
#include "model/solve_choice.h"

namespace korvel {

void SolveChoice::took(int64_t trials, int64_t iterations) {
  if (trials <= 0) return;
  const double per_trial = static_cast<double>(iterations) / static_cast<double>(trials);
  if (per_trial > kTwoThreadIterations) two_ = true;
  if (per_trial < kOneThreadIterations) two_ = false;
}

}  // namespace korvel
