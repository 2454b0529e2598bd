/*
 * Prints on standard error the wall time since the previous lap, then starts the next phase's
 * count.
 */
#include "run/phase_clock.h"

#include <cstdio>

namespace korvel {

void PhaseClock::lap(const char* phase) {
  if (!on_) return;
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - last_).count();
  std::fprintf(stderr, "%-28s %8.3f s\n", phase, seconds);
  // Uses the reading taken before the print, so no time falls between two laps.
  last_ = now;
}

}  // namespace korvel
