#pragma once
// The summary values of the selected expansion case and the embarked masses, formed while the
// summary report is written.

#include "core/run.h"

namespace korvel {

// Percent errors of the reconstruction against the measurement and the window's chamber
// pressures. Reads: M, It, tq, fm_num, c_num, P0, i_ti, i_tf. Writes: Efm, Ec, pmed, pmax.
// pmed divides the window sum by the number of intervals i_tf - i_ti, not of samples; the
// reports have always shown it so.
void summarize_case(Run& run);

// Masses of gas, condensed phase and propellant that the reconstructed flow implies.
// Reads: P0, nc, propellant, fm_num, tq. Writes: pm, Xc, mg, mc, mp.
// pm is the mean over the whole record (P0 is 0 outside the window), not over the burn.
void embarked_masses(Run& run);

}  // namespace korvel
