#pragma once
// Chamber-pressure reconstruction: for every burn-window sample, the stagnation pressure at which
// the thrust model gives the measured thrust (relaxed secant iteration), then the integrals of
// the reconstructed series against the measurement.
// Reads: tol, relax, itmax, dP0, M, pa, Dg, De, expansao, propellant, ti, tf, dt, i_ti, i_tf, F,
// It. Writes: c, tq, Fmed, Ag, the thrust-model state, fm, P0, c_inst, FP, FQML (window samples
// only), fm_num, c_num, It_num, EIt. Non-convergence: ERRO 01 on the console, pause, FatalStop.

#include <cstdint>
#include <vector>

#include "core/console.h"
#include "core/output.h"
#include "core/run.h"
#include "core/solve_progress.h"
#include "model/thrust_model.h"

namespace korvel {

// progress, when given, hears of the samples whose values are final as the solve goes on.
void reconstruct_pressure(Run& run, Output& log, Console& console,
                          SolveProgress* progress = nullptr);

// One sample's relaxed secant iteration toward the measured thrust Fm: a start evaluation at the
// current pressure P, then up to trunc(itmax) trials, the first at P + dP0. A trial at or below pa
// is moved half way from P down to pa. P is left at the last trial. Returns the trial count, or 0
// when no trial met tol. trials, when given, receives every trial pressure; memo, when given,
// carries the throat flow of the latest evaluation from one call to the next.
int32_t iterate_sample(const Inputs& in, double Ag, double Fm, double& P, ThrustState& model,
                       std::vector<double>* trials = nullptr, ThrustMemo* memo = nullptr);

}  // namespace korvel
