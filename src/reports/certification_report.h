#pragma once
// The certification report ./resultados/<caso>_certificacao.txt: the figures by which the bodies
// that certify motors label them (burn time between the 5 %-of-peak crossings, total and window
// impulse, average thrust, class and designation, specific impulse) beside the mean thrust and
// burn time of the summary report, whose window follows another rule.
// Reads: the inputs, dt, It, Fmed, tq, cert.

#include "core/output.h"
#include "core/run.h"

namespace korvel {

void write_certification_report(const Run& run, Output& log);

}  // namespace korvel
