#pragma once
// The summary report ./resultados/<caso>_saida_A.txt: file header, input data, main and other
// results, thrust statistics, the section of the selected expansion case (expansao 0, 1, 2 only)
// and the embarked masses, which are formed on the way.
// Reads: the inputs, nc, dt, i_ti, i_tf, Fmax, Fmin, It, tq, Fmed, c, fm_num, c_num, It_num, EIt,
// classe, P0. Writes: Efm, Ec, pmed, pmax (expansao 0, 1, 2), pm, Xc, mg, mc, mp.

#include "core/output.h"
#include "core/run.h"

namespace korvel {

void write_summary_report(Run& run, Output& log);

}  // namespace korvel
