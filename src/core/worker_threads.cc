#include "core/worker_threads.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <vector>

namespace korvel {

PoolLimits& pool_limits() {
  static PoolLimits limits;
  return limits;
}

void share_allocator_arenas() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 2);
#endif
}

unsigned usable_cores() {
  const int limit = pool_limits().cores.load();
  if (limit > 0) return static_cast<unsigned>(limit);
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
#elif defined(_WIN32)
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<unsigned>(std::popcount(static_cast<uint64_t>(process)));
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

bool thread_allowed() {
  std::atomic<int>& left = pool_limits().threads_allowed;
  int n = left.load();
  while (n != -1) {
    if (n == 0) return false;
    if (left.compare_exchange_weak(n, n - 1)) return true;
  }
  return true;
}

void run_in_parts(std::size_t parts, const std::function<void(std::size_t)>& work) {
  std::vector<std::exception_ptr> failures(parts);
  auto part = [&work, &failures](std::size_t k) {
    try {
      work(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> pool(parts);
    std::size_t started = 0;
    while (started < parts && start_thread(pool[started], [&part, k = started] { part(k); }))
      ++started;
    for (std::size_t k = started; k < parts; ++k) part(k);
  }  // the workers are joined here
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace korvel
