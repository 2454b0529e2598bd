#include "reports/impulse_listing.h"

void write_impulse_listing(const Run&) {}
