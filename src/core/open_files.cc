#include "core/open_files.h"

#include <algorithm>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace korvel {

std::size_t open_file_limit() {
#ifdef _WIN32
  return 0;
#else
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<std::size_t>(r.rlim_cur);
#endif
}

int jobs_within_open_files(int jobs, std::size_t limit, std::size_t per_job, std::size_t reserve) {
  if (limit == 0 || per_job == 0 || jobs <= 1) return std::max(jobs, 1);
  const std::size_t room = limit > reserve ? (limit - reserve) / per_job : 0;
  return static_cast<int>(std::clamp<std::size_t>(room, 1, static_cast<std::size_t>(jobs)));
}

}  // namespace korvel
