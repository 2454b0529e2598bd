#pragma once
// Counts and reads the load-cell record ./entrada/<original>, one sample (time stamp, force) per
// line, and lists it in the run log. Reads: original, nmax, w, Fzero, ti, tf.
// Writes: nc, dt, the per-sample series (t and F filled), i_ti, i_tf from the case-file times.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/output.h"
#include "core/run.h"

namespace korvel {

// Counts the lines (a last line without its line end counts); at nmax lines or more the console
// gets the line-limit messages and the run stops. A missing record is not created: FileError.
// The file is read once: its bytes stay in the run for read_record.
void count_record(Run& run, Output& log, Console& console);
// Creates every series of the record with nc zeros.
void create_series(Run& run, Output& log);
// Reads nc lines of the bytes count_record kept into t and F (forces below Fzero become 0),
// lists them; the bytes stay for read_pressure_channel. A file that ends early names, in the
// error's note, the first line that held fewer than two numbers.
void read_record(Run& run, Output& log);

// The number of lines of the text, counting no further than limit.
int32_t count_lines(std::string_view bytes, int32_t limit);

}  // namespace korvel
