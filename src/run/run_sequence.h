#pragma once
// One run of korvel in the current working directory, phase after phase. Throws FileError,
// CaseError or FatalStop when the run ends early; returns normally after a complete run.

#include "core/console.h"

namespace korvel {

// With timing, the wall time of each phase goes to standard error.
void run_korvel(Console& console, bool timing = false);

}  // namespace korvel
