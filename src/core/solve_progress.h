#pragma once
// How far the pressure reconstruction has got, for a writer that formats the rows of solved
// samples while later samples are still being solved. The solve publishes the last sample whose
// values are final; the writer waits for the samples it needs.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace korvel {

class SolveProgress {
 public:
  // Samples up to and including `through` hold their final values.
  void publish(int64_t through);
  // No sample comes after those published (the solve is over, or the run stops).
  void end();
  // Waits until the samples up to `want` are published or no more will come; returns the last
  // sample published.
  int64_t wait_for(int64_t want);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t through_ = INT64_MIN;
  bool ended_ = false;
};

}  // namespace korvel
