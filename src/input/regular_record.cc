/*
 * Reads a load-cell record in parallel by cutting its bytes at line ends and parsing each piece on
 * its own. read_regular_record picks the number of readers, splits the text and gives each chunk
 * to read_chunk, which stores samples through store_record_sample. Chunks cover separate sample
 * ranges, so workers write different elements and share one atomic flag. A false result may leave
 * t and F partly filled.
 */
#include "input/regular_record.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "core/fp_mode.h"
#include "core/worker_threads.h"
#include "text/list_input.h"

namespace korvel {

namespace {

constexpr unsigned kMaxReaders = 8;

int32_t line_ends(std::string_view bytes) {
  return static_cast<int32_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

std::vector<RecordChunk> split_record(std::string_view bytes, int32_t nc, unsigned n) {
  std::vector<RecordChunk> chunks;
  std::size_t start = 0;
  int32_t first = 1;
  for (unsigned k = 1; k <= n; ++k) {
    std::size_t end = bytes.size();
    if (k < n) {
      // The target moves on to just after the next newline: 100 bytes in 4 pieces aim at 25, 50
      // and 75. Starting no earlier than start keeps chunks from overlapping when one line is
      // longer than a piece.
      end = std::max(start, bytes.size() / n * k);
      const std::size_t line_end = bytes.find('\n', end);
      end = line_end == std::string_view::npos ? bytes.size() : line_end + 1;
    }
    RecordChunk c{bytes.substr(start, end - start), first, 0};
    // The last count comes from nc, not from newlines, so a final line without a line end still
    // counts.
    c.count = k < n ? line_ends(c.bytes) : nc - first + 1;
    chunks.push_back(c);
    first += c.count;
    start = end;
  }
  return chunks;
}

unsigned record_readers(int32_t nc) {
  const unsigned cores = usable_cores();
  if (nc < pool_limits().min_record_samples || cores < 2) return 1;
  return std::min(cores, kMaxReaders);
}

void for_each_chunk(const std::vector<RecordChunk>& chunks,
                    const std::function<void(const RecordChunk&)>& work) {
  run_in_parts(chunks.size(), [&work, &chunks](std::size_t k) { work(chunks[k]); });
}

namespace {

// False when some read of the chunk did not take exactly its own line.
bool read_chunk(Run& run, const RecordChunk& c) {
  // The floating-point mode belongs to a thread, so each worker sets its own.
  set_flush_to_zero();
  ListReader file("", std::string(c.bytes));
  double stamp_and_force[2];
  try {
    for (int32_t j = 1; j <= c.count; ++j) {
      file.read_reals(stamp_and_force, 2);
      if (file.line() != j) return false;
      store_record_sample(run, c.first + j - 1, stamp_and_force);
    }
  } catch (const FileError&) {
    return false;
  }
  return true;
}

}  // namespace

void store_record_sample(Run& run, int32_t i, const double stamp_and_force[2]) {
  const double force = stamp_and_force[1];  // the time stamp of the file plays no part
  run.s.t(i) = static_cast<double>(i - 1) * run.rec.dt;
  run.s.F(i) = force < run.in.Fzero ? 0.0 : force;
}

bool read_regular_record(Run& run, std::string_view bytes) {
  const unsigned readers = record_readers(run.rec.nc);
  if (readers < 2) return false;
  const std::vector<RecordChunk> chunks = split_record(bytes, run.rec.nc, readers);
  if (chunks.back().count < 0) return false;
  std::atomic<bool> regular{true};
  for_each_chunk(chunks, [&run, &regular](const RecordChunk& c) {
    if (!read_chunk(run, c)) regular = false;
  });
  return regular;
}

}  // namespace korvel
