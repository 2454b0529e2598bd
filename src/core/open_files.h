#pragma once
// How many files this process may hold open at once, so that work that opens files side by
// side (a campaign's children, each with its pipes) runs fewer at a time rather than failing.

#include <cstddef>

namespace korvel {

// The process's limit of open files (the soft RLIMIT_NOFILE on Linux); 0 when there is none to
// speak of (unlimited, unknown, or Windows, whose handles have no such small limit).
std::size_t open_file_limit();

// How many of jobs can run side by side when each holds per_job files open and reserve more are
// kept for the rest of the process: at least 1, at most jobs.
int jobs_within_open_files(int jobs, std::size_t limit, std::size_t per_job, std::size_t reserve);

}  // namespace korvel
