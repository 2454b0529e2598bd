#include "plots/plots.h"

void write_plots(const Run&, Output&) {}
