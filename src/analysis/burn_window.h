#pragma once
// Fixes the burn window i_ti..i_tf (from the case-file times found while the record was read, or
// by the automatic definition), fills the zero runs inside it, finds its extremes and logs them.
// Reads: t, F, nc, dt, automatico, tolIt, tqmin, Fzero, M, nmax. Writes: i_ti, i_tf, ti, tf, Fcor,
// F, Fmax, Fmin, tmax, tmin.

#include "core/console.h"
#include "core/output.h"
#include "core/run.h"

namespace korvel {

// Throws CaseError, before anything is written, for a record without samples, a frequency w that
// is not positive and, with automatico != 1, a negative ti or tf.
void burn_window(Run& run, Output& log, Console& console);

// The largest and smallest F of the window and their times; when several samples share the
// value, the first of them. Samples that are not numbers are passed over.
void find_extremes(Run& run);

}  // namespace korvel
