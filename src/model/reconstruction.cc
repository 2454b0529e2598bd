#include "model/reconstruction.h"

void reconstruct_pressure(Run&, Output&, Console&) {}
