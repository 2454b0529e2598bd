#pragma once
// The measured chamber pressure of the record: the third number of every line (Pa, absolute), read
// by a pass of its own over the bytes that read_record kept, after it; the reading of t and F is
// not touched. The channel is there only when every line has a third number; a record where only
// some lines have one goes on without it, with one warning on the console and in the run log.
// Reads: the record bytes, nc. Writes: pc (present, lines, Pm); lets the bytes go.

#include <cstdint>
#include <string_view>

#include "core/console.h"
#include "core/output.h"
#include "core/run.h"

namespace korvel {

void read_pressure_channel(Run& run, Output& log, Console& console);

// The third value of a line by the separators of the record's reading (blanks, tabs and commas
// between values, a slash ending the line's values), when it reads as a real.
bool third_number(std::string_view line, double& value);

// The third numbers of the first nc lines of the record into Pm[0..nc-1] (NaN where a line has
// none); returns the lines that have one.
int32_t scan_third_numbers(std::string_view bytes, int32_t nc, double* Pm);

}  // namespace korvel
