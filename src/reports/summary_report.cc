#include "reports/summary_report.h"

void write_summary_report(Run&, Output&) {}
