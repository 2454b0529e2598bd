#pragma once
// Trapezoid impulse of every sample interval of the record and the total impulse of the burn
// window, which includes the interval that ends at i_ti. Reads: F, nc, dt, i_ti, i_tf.
// Writes: Ii (created here), It.

#include "run/run.h"
#include "text/output.h"

void integrate_impulse(Run& run, Output& log);
