#pragma once
// The firing against the ideal of its propellant (core/run.h, Efficiencies): a section of the
// measured-pressure report and of the certification report, in their style.

#include "core/output.h"
#include "core/run.h"

namespace korvel {

// Writes the section when the run has a formulation (nothing otherwise).
void write_efficiency_section(Output& out, const Efficiencies& e);

}  // namespace korvel
