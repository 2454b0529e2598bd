#pragma once
// A fast way through a regular load-cell record: one whose every line holds its time stamp and
// force, so that sample i is line i. Such a record is read in line-aligned chunks on worker
// threads, each chunk by a list-directed reader of its own, which reads exactly what the one
// reader of the whole file would. Reads: nc, dt, Fzero. Writes: t, F.

#include <string_view>

#include "core/run.h"

namespace korvel {

// Fills t and F of every sample and returns true when the record is regular; returns false when
// it is small or some line is not regular (a blank line, a line with one number, a value that
// cannot be read), and the samples must then be read one by one.
bool read_regular_record(Run& run, std::string_view bytes);

// t and F of sample i from the two numbers of its line (forces below Fzero become 0).
void store_record_sample(Run& run, int32_t i, const double stamp_and_force[2]);

}  // namespace korvel
