#include "analysis/classification.h"

void classify_motor(Run&, Output&) {}
