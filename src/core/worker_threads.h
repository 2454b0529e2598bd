#pragma once
// Starting the worker threads of the thread pools (the record readers, the row formatters, the
// table written ahead). A thread that cannot start, because the system is out of threads or of
// address space, is no fault of the run: start_thread says so and the pool does the work on the
// calling thread instead, with the same bytes. Tests and fuzz targets may lower the sizes at
// which the pools start and the number of threads that may still start.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace korvel {

struct PoolLimits {
  int32_t min_record_samples = 1 << 16;  // smaller records are read by the calling thread alone
  int64_t chunk_rows = 4096;             // rows per chunk; rows are formatted apart from 2 chunks
  std::atomic<int> threads_allowed{-1};  // threads that may still start; -1: as many as start
  std::atomic<int> cores{0};             // cores the pools may keep busy; 0: all this process has
};

// The limits of this process; tests and fuzz targets change them.
PoolLimits& pool_limits();

// At start-up: the threads share two arenas of the C allocator. Left alone, glibc gives each
// thread an arena of its own that reserves 64 MB of address space, and under a limit on it
// (ulimit -v) the rows of a large table then find no memory at all.
void share_allocator_arenas();

// The cores the pools may keep busy: the limit above, or else the cores this process may run on
// (its affinity on Linux and Windows).
unsigned usable_cores();

// True when one more thread may start (and counts it), false when the limit above is reached.
bool thread_allowed();

// Starts work on thread; false, with thread left as it was, when no thread could start.
template <class Work>
bool start_thread(std::jthread& thread, Work&& work) {
  if (!thread_allowed()) return false;
  try {
    thread = std::jthread(std::forward<Work>(work));
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// work(k) for every k in 0 .. parts - 1, each part on a worker thread of its own while threads
// start, the parts left over on the calling thread; returns when every part is done. A part that
// throws (std::bad_alloc, say) does not end the process: the exception of the first such part is
// thrown here once every part is done.
void run_in_parts(std::size_t parts, const std::function<void(std::size_t)>& work);

}  // namespace korvel
