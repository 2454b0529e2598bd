#pragma once
// Trapezoid impulse of every sample interval of the record and the total impulse of the burn
// window, which includes the interval that ends at i_ti. Reads: F, nc, dt, i_ti, i_tf.
// Writes: Ii (created here), It.

#include "core/output.h"
#include "core/run.h"

namespace korvel {

void integrate_impulse(Run& run, Output& log);

}  // namespace korvel
