#pragma once
// Trapezoid impulse of every sample interval and the total impulse of the window. Reads: F, dt, i_ti, i_tf. Writes: Ii, It.

#include "run/run.h"
#include "text/output.h"

void integrate_impulse(Run& run, Output& log);
