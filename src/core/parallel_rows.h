#pragma once
// Rows of a report that depend only on the run's series, formatted on worker threads. The rows
// are formatted in chunks of a few thousand into reused memory buffers and handed to the output
// in order, so the file gets exactly the bytes of a plain loop over the rows. Where no worker
// thread can start, the calling thread writes the rows itself.

#include <cstdint>
#include <functional>

#include "core/output.h"

namespace korvel {

// Writes row(out, i) for i = first..last. row must only read shared data; it gets a memory
// output of its own on a worker thread (the floating-point mode of the run is set there too).
using RowWriter = std::function<void(Output& out, int64_t i)>;
void write_rows(Output& out, int64_t first, int64_t last, const RowWriter& row);

}  // namespace korvel
