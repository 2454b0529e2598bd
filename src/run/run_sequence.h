#pragma once
// One run of korvel in the current working directory, phase after phase. Throws FileError,
// CaseError or FatalStop when the run ends early; returns normally after a complete run.

#include "core/console.h"
#include "core/run.h"

namespace korvel {

// With timing, the wall time of each phase goes to standard error.
void run_korvel(Console& console, bool timing = false);
// The same into the caller's record, which holds the run's figures and series afterwards (as far
// as the run got, when it ends early).
void run_korvel(Console& console, bool timing, Run& run);

}  // namespace korvel
