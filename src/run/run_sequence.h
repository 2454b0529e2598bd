#pragma once
// One run of korvel in the current working directory, phase after phase. Throws FileError,
// CaseError or FatalStop when the run ends early; returns normally after a complete run.

#include "core/console.h"
#include "core/run.h"
#include "plots/run_command.h"

namespace korvel {

// What the command line may change in a run.
struct RunOptions {
  bool timing = false;         // the wall time of each phase goes to standard error
  PlotterOptions plotter;      // the plotting program and its time limit
  bool sem_html = false;       // --sem-html: no HTML report (nor a campaign's page)
  bool sem_submissao = false;  // --sem-submissao: no resultados/submissao/
};

void run_korvel(Console& console, const RunOptions& options = {});
// The same into the caller's record, which holds the run's figures and series afterwards (as far
// as the run got, when it ends early).
void run_korvel(Console& console, const RunOptions& options, Run& run);

}  // namespace korvel
