/*
 * Caps the jobs run side by side by the open files left after a reserve.
 */
#include "core/open_files.h"

#include <algorithm>

#include "core/platform.h"

namespace korvel {

std::size_t open_file_limit() { return platform::open_file_limit(); }

int jobs_within_open_files(int jobs, std::size_t limit, std::size_t per_job, std::size_t reserve) {
  if (limit == 0 || per_job == 0 || jobs <= 1) return std::max(jobs, 1);
  // The test keeps the unsigned difference from wrapping; 256 less 56 at 50 each gives 4.
  const std::size_t room = limit > reserve ? (limit - reserve) / per_job : 0;
  return static_cast<int>(std::clamp<std::size_t>(room, 1, static_cast<std::size_t>(jobs)));
}

}  // namespace korvel
