#pragma once
// A fast way through a regular load-cell record: one whose every line holds its time stamp and
// force, so that sample i is line i. Such a record is read in line-aligned chunks on worker
// threads, each chunk by a list-directed reader of its own, which reads exactly what the one
// reader of the whole file would. Reads: nc, dt, Fzero. Writes: t, F.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/run.h"

namespace korvel {

// A run of whole lines of the record: its bytes and the sample of its first line.
struct RecordChunk {
  std::string_view bytes;
  int32_t first = 1;  // sample of its first line
  int32_t count = 0;  // its lines (the last chunk: the samples left of nc, which may be negative)
};

// The record of nc lines in n pieces of about equal size, each ending after a line end (the last
// at the end of the file).
std::vector<RecordChunk> split_record(std::string_view bytes, int32_t nc, unsigned n);

// The worker threads a record of nc lines is read with: 1 when it is small or the machine has
// one core.
unsigned record_readers(int32_t nc);

// work(c) for every chunk, each on a worker thread of its own; the chunks for which no thread
// could start are done on the calling thread, after the others have started.
void for_each_chunk(const std::vector<RecordChunk>& chunks,
                    const std::function<void(const RecordChunk&)>& work);

// Fills t and F of every sample and returns true when the record is regular; returns false when
// it is small or some line is not regular (a blank line, a line with one number, a value that
// cannot be read), and the samples must then be read one by one.
bool read_regular_record(Run& run, std::string_view bytes);

// t and F of sample i from the two numbers of its line (forces below Fzero become 0).
void store_record_sample(Run& run, int32_t i, const double stamp_and_force[2]);

}  // namespace korvel
