#include "analysis/burn_window.h"

void burn_window(Run&, Output&, Console&) {}
