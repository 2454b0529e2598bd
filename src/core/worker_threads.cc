/*
 * Bounds the number of threads and spreads numbered parts of work over them. The limits are one
 * process-wide object, which start_thread consults through thread_allowed before each start made
 * by run_in_parts.
 */
#include "core/worker_threads.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/platform.h"

namespace korvel {

PoolLimits& pool_limits() {
  static PoolLimits limits;
  return limits;
}

void share_allocator_arenas() { platform::share_allocator_arenas(); }

unsigned usable_cores() {
  const int limit = pool_limits().cores.load();
  if (limit > 0) return static_cast<unsigned>(limit);
  if (const unsigned cores = platform::cores_of_process(); cores > 0) return cores;
  return std::max(1u, std::thread::hardware_concurrency());
}

bool thread_allowed() {
  std::atomic<int>& left = pool_limits().threads_allowed;
  int n = left.load();
  while (n != -1) {
    if (n == 0) return false;
    // A failed exchange reloads n, so the loop tests the fresh count against 0 and -1 again.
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
      // Each part writes only its own slot, so no lock is needed.
      failures[k] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> pool(parts);
    std::size_t started = 0;
    // k is copied because started moves on while the thread runs.
    while (started < parts && start_thread(pool[started], [&part, k = started] { part(k); }))
      ++started;
    // With 4 parts and 2 threads started, parts 2 and 3 run here.
    for (std::size_t k = started; k < parts; ++k) part(k);
  }  // the workers are joined here
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace korvel
