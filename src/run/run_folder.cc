/*
 * Runs the whole sequence in a given folder and turns its outcome into an exit status. A folder
 * that fails its checks returns at once; a later failure is kept as a message until the console
 * output is closed.
 */
#include "run/run_folder.h"

#include <iostream>

#include "core/console.h"
#include "core/errors.h"
#include "core/platform.h"
#include "core/terminal.h"
#include "input/read_inputs.h"
#include "reports/series_csv.h"
#include "run/finished_line.h"
#include "run/run_sequence.h"

namespace korvel {

int run_in_folder(const std::string& folder, const FolderRun& how_given, Run& run) {
  FolderRun how = how_given;
  // Must precede enter_folder, or a relative plotter path would be looked up from the new folder.
  how.run.plotter.program = program_from_here(how.run.plotter.program);
  if (const int error = folder.empty() ? 0 : enter_folder(folder); error != 0)
    return report_failure("ERRO: pasta " + folder + ": " + system_cause(error));
  if (const std::string fault = not_a_case_folder(folder); !fault.empty())
    return report_failure(fault);
  Output screen = Output::console();
  Console console{screen, std::cin, how.pause};
  std::string message;  // told after the console's own output is out
  bool failed = true;
  try {
    message = failure_of([&] {
      run_korvel(console, how.run, run);
      if (how.series_csv) write_series_csv(run);
      if (how.finished_line && standard_output_is_terminal()) {
        screen.append(finished_line(run, folder));
        screen.end_record();
      }
      // Reached only when the run and the optional CSV did not throw.
      failed = false;
    });
  } catch (const FatalStop&) {
  }
  screen.close();
  if (!message.empty()) return report_failure(message);
  // A FatalStop arrives here with no message and failed still true, which gives 1.
  return failed ? 1 : 0;
}

}  // namespace korvel
