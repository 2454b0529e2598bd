#include "reports/time_series_table.h"

void write_time_series_table(Run&, Output&) {}
