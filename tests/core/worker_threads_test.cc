#include "core/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace korvel {
namespace {

// Every part runs once; a part that throws does not stop the others, and its exception (the
// first part's, when several throw) reaches the caller once all are done.
TEST(RunInParts, EveryPartRunsAndTheFirstFailureReachesTheCaller) {
  for (const int allowed : {-1, 0, 2}) {
    SCOPED_TRACE(allowed);
    pool_limits().threads_allowed = allowed;
    std::vector<std::atomic<int>> runs(9);
    std::atomic<int> on_caller{0};
    const std::thread::id caller = std::this_thread::get_id();
    try {
      run_in_parts(runs.size(), [&](std::size_t k) {
        ++runs[k];
        if (std::this_thread::get_id() == caller) ++on_caller;
        if (k == 4) throw std::bad_alloc();
        if (k == 6) throw std::bad_array_new_length();
      });
      ADD_FAILURE() << "no error";
    } catch (const std::bad_array_new_length&) {
      ADD_FAILURE() << "the later part's failure";
    } catch (const std::bad_alloc&) {
    }
    for (const std::atomic<int>& r : runs) EXPECT_EQ(1, r.load());
    // Parts that no thread takes run on the calling thread.
    EXPECT_EQ(allowed == 0 ? 9 : allowed == 2 ? 7 : 0, on_caller.load());
    pool_limits().threads_allowed = -1;
  }
}

}  // namespace
}  // namespace korvel
