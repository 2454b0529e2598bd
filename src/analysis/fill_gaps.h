#pragma once
// Fills the runs of exact zeros inside the burn window by linear interpolation between the last
// nonzero sample before the run (a) and the first one after it (b), both ends rewritten. Runs are
// filled from left to right, one per pass, up to 10000 passes; zeros at the start of the window
// and zeros that reach i_tf stay. Reads and writes: F(i_ti..i_tf).

#include <cstdint>

#include "core/series.h"

namespace korvel {

void fill_gaps(Series& F, int32_t i_ti, int32_t i_tf);

}  // namespace korvel
