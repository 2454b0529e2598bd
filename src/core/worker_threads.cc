#include "core/worker_threads.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

bool thread_allowed() {
  std::atomic<int>& left = pool_limits().threads_allowed;
  int n = left.load();
  while (n != -1) {
    if (n == 0) return false;
    if (left.compare_exchange_weak(n, n - 1)) return true;
  }
  return true;
}

}  // namespace korvel
