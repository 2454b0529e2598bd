#pragma once
// The summary report ./resultados/<caso>_saida_A.txt, with the summary values of the selected expansion case and the embarked masses (written to Summary on the way).

#include "run/run.h"
#include "text/output.h"

void write_summary_report(Run& run, Output& log);
