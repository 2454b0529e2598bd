#pragma once
// `korvel PASTA`: one run in a folder, as if the program had been started there, with its
// failure told on standard error. Changes the working folder of the process.

#include <string>

#include "core/run.h"
#include "run/run_sequence.h"

namespace korvel {

struct FolderRun {
  RunOptions run;           // timing and plotter
  bool pause = true;        // false: the fatal stops do not wait for the operator
  bool series_csv = false;  // after a complete run, also ./resultados/<caso>_serie.csv
  // After a complete run, when standard output is a terminal: one line of the figures.
  bool finished_line = false;
};

// Runs in the folder (the current one when empty) into run; returns the exit status: 0 after a
// complete run, 1 when the folder cannot be entered, an input fails or a fatal stop ends it.
// A plotter named by a relative path is found from the folder the process was in.
int run_in_folder(const std::string& folder, const FolderRun& how, Run& run);

}  // namespace korvel
