#pragma once
// Motor class by total impulse. Reads: It. Writes: classe.

#include "run/run.h"
#include "text/output.h"

void classify_motor(Run& run, Output& log);
