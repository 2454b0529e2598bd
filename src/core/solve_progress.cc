/*
 * Passes a progress mark between threads through one mutex and condition variable.
 */
#include "core/solve_progress.h"

namespace korvel {

void SolveProgress::publish(int64_t through) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    through_ = through;
  }
  changed_.notify_all();
}

void SolveProgress::end() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
}

int64_t SolveProgress::wait_for(int64_t want) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Ending also releases the waiter, so the value returned can be below want.
  changed_.wait(lock, [&] { return through_ >= want || ended_; });
  return through_;
}

}  // namespace korvel
