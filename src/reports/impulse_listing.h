#pragma once
// The impulse listing ./resultados/<caso>_saida_C.txt: one list-directed record (t(i) - ti, Ii(i))
// for every window sample i = i_ti..i_tf, no header. Reads: t, Ii, ti, i_ti, i_tf, caso.

#include "core/output.h"
#include "core/run.h"

namespace korvel {

void write_impulse_listing(const Run& run);

// The same in two steps: the file created (throws FileError when it cannot be), then its records
// written and the file closed.
Output create_impulse_listing(const Run& run);
void fill_impulse_listing(Output& listing, const Run& run);

}  // namespace korvel
