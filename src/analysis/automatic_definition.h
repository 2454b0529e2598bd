#pragma once
// The automatic definition of the thrust curve: rounds that scan the record with a cut-off force
// Fcor, starting from half the peak and halved after every round, until the total impulse of the
// window settles (tolIt), Fcor reaches Fzero, or 10000 rounds. Each round gets a row in the table
// on the console and in the run log.
// Reads: t, F, nc, dt, tolIt, tqmin, Fzero, the seed i_ti, i_tf (within 1..nc). Writes: i_ti,
// i_tf, ti, tf, Fcor.

#include <cstdint>

#include "core/console.h"
#include "core/output.h"
#include "core/run.h"

namespace korvel {

void automatic_definition(Run& run, Output& log, Console& console);

// One round's scan of F(1..nc) with the cut-off Fcor: exact zeros move i_tf; a sample at or above
// Fcor moves i_tf and marks the burn; a sample below it moves i_ti before a burn and, after a burn
// longer than tqmin, ends the scan. NaN samples are passed over.
void scan_burn(const Samples& s, int32_t nc, double Fcor, double tqmin, int32_t& i_ti,
               int32_t& i_tf);

}  // namespace korvel
