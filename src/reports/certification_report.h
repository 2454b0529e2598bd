#pragma once
// The certification report ./resultados/<caso>_certificacao.txt: the figures by which the bodies
// that certify motors label them (burn time between the 5 %-of-peak crossings, total and window
// impulse, average thrust, class and designation, specific impulse) beside the mean thrust and
// burn time of the summary report, whose window follows another rule.
// Reads: the inputs, F, dt, It, Fmed, tq. Writes: cert.

#include "run/run.h"
#include "text/output.h"

void write_certification_report(Run& run, Output& log);
