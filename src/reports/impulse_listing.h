#pragma once
// The impulse listing ./resultados/<caso>_saida_C.txt: one list-directed record (t(i) - ti, Ii(i))
// for every window sample i = i_ti..i_tf, no header. Reads: t, Ii, ti, i_ti, i_tf, caso.

#include "core/run.h"

namespace korvel {

void write_impulse_listing(const Run& run);

}  // namespace korvel
