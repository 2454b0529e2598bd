#pragma once
// Chamber-pressure reconstruction: for every burn-window sample, the stagnation pressure at which
// the thrust model gives the measured thrust (relaxed secant iteration), then the integrals of
// the reconstructed series against the measurement.
// Reads: tol, relax, itmax, dP0, M, pa, Dg, De, expansao, propellant, ti, tf, dt, i_ti, i_tf, F,
// It. Writes: c, tq, Fmed, Ag, the thrust-model state, fm, P0, c_inst, FP, FQML (window samples
// only), fm_num, c_num, It_num, EIt. Non-convergence: ERRO 01 on the console, pause, FatalStop.

#include "core/console.h"
#include "core/output.h"
#include "core/run.h"
#include "core/solve_progress.h"
#include "model/solve_chain.h"

namespace korvel {

// How the samples are solved; every choice gives the same bits. automatic: stretch by stretch,
// on two threads when two cores are there and the stretch before showed that a trial costs far
// more than handing a pressure to another core (model/solve_choice.h); off: on this thread; on:
// on two threads whenever two cores are there.
enum class Speculation { automatic, off, on };

// progress, when given, hears of the samples whose values are final as the solve goes on.
void reconstruct_pressure(Run& run, Output& log, Console& console,
                          SolveProgress* progress = nullptr,
                          Speculation speculation = Speculation::automatic);

}  // namespace korvel
