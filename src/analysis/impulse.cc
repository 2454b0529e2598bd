#include "analysis/impulse.h"

void integrate_impulse(Run&, Output&) {}
