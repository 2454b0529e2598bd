#include "core/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/fp_mode.h"
#include "core/worker_threads.h"

namespace korvel {

namespace {

constexpr unsigned kMaxWorkers = 8;

// Rows per chunk: 4096 rows are about 1 MB of the widest table.
int64_t chunk_rows() { return std::max<int64_t>(1, pool_limits().chunk_rows); }

// No more workers than chunks: a worker without a chunk would only hold its buffers.
unsigned worker_count(int64_t rows) {
  const unsigned cores = usable_cores();
  if (cores < 2 || rows < 2 * chunk_rows()) return 0;
  const int64_t chunks = (rows + chunk_rows() - 1) / chunk_rows();
  return static_cast<unsigned>(std::min<int64_t>(std::min(cores, kMaxWorkers), chunks));
}

// One buffer of the ring: the chunk it holds once formatted, -1 while none.
struct Slot {
  Output text = Output::memory();
  int64_t ready = -1;
};

class ChunkRing {
 public:
  ChunkRing(int64_t first, int64_t last, unsigned workers, const RowWriter& row)
      : first_(first),
        last_(last),
        rows_(chunk_rows()),
        chunks_((last - first + rows_) / rows_),
        row_(row) {
    slots_.reserve(2 * workers);
    for (unsigned k = 0; k < 2 * workers; ++k) slots_.emplace_back();
  }

  // A worker: takes the next chunk until none is left. A row that throws ends the work; the
  // writer rethrows it.
  void format() {
    set_flush_to_zero();
    for (int64_t c = next_++; c < chunks_; c = next_++) {
      Slot& slot = slot_of(c);
      wait([&] { return written_ > c - size(); });  // the chunk that used the slot is out
      try {
        slot.text.reset();
        const int64_t end = std::min(last_, first_ + (c + 1) * rows_ - 1);
        for (int64_t i = first_ + c * rows_; i <= end; ++i) row_(slot.text, i);
      } catch (...) {
        next_ = chunks_;
        signal([&] {
          if (!failure_) failure_ = std::current_exception();
        });
        return;
      }
      signal([&] { slot.ready = c; });
    }
  }

  // The writer: hands the chunks to the output in order. Returns the failure of a row, if any,
  // once the workers can no longer wait for it.
  std::exception_ptr write(Output& out) {
    for (int64_t c = 0; c < chunks_; ++c) {
      Slot& slot = slot_of(c);
      std::exception_ptr failure;  // read under the lock: a worker may set it at any moment
      wait([&] {
        failure = failure_;
        return slot.ready == c || failure;
      });
      if (failure) {
        signal([&] { written_ = chunks_; });
        return failure;
      }
      out.write_block(slot.text.contents());
      signal([&] { ++written_; });
    }
    return nullptr;
  }

 private:
  int64_t size() const { return static_cast<int64_t>(slots_.size()); }
  Slot& slot_of(int64_t c) { return slots_[static_cast<std::size_t>(c % size())]; }

  template <class Ready>
  void wait(Ready ready) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, ready);
  }
  template <class Change>
  void signal(Change change) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      change();
    }
    changed_.notify_all();
  }

  const int64_t first_;
  const int64_t last_;
  const int64_t rows_;  // per chunk
  const int64_t chunks_;
  const RowWriter& row_;
  std::vector<Slot> slots_;
  std::atomic<int64_t> next_{0};
  int64_t written_ = 0;  // chunks handed to the output
  std::exception_ptr failure_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace

void write_rows(Output& out, int64_t first, int64_t last, const RowWriter& row) {
  const unsigned workers = worker_count(last - first + 1);
  if (workers > 0) {
    ChunkRing ring(first, last, workers, row);
    std::vector<std::jthread> pool(workers);
    unsigned started = 0;
    while (started < workers && start_thread(pool[started], [&ring] { ring.format(); })) ++started;
    // With no worker at all the rows are written below, as for a short table.
    if (started > 0) {
      const std::exception_ptr failure = ring.write(out);
      pool.clear();  // the workers are done
      if (failure) std::rethrow_exception(failure);
      return;
    }
  }
  for (int64_t i = first; i <= last; ++i) row(out, i);
}

}  // namespace korvel
