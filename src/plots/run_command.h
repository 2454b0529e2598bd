#pragma once
// Runs a plotter command line as a child process in the working folder and waits for it without
// a time limit. On Windows the line goes to cmd.exe of the system folder with "/c", as it
// stands. Elsewhere the line is split at its blanks and its backslashes become slashes
// (".\gnuplot\GNUPLOT.exe x.gnu" starts ./gnuplot/GNUPLOT.exe with the argument x.gnu); when
// that program cannot be started, `gnuplot` found on the PATH is started with the same
// arguments instead. No shell is involved, so nothing in the line is interpreted.

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// What became of one child process.
struct ProcessResult {
  bool started = false;  // false: it could not be started, and `why` says why
  int exit_code = -1;    // its exit code (128 + signal when killed), or -1 when not waited for
  std::string why;
};

// Starts argv[0] (searched on the PATH when it holds no slash) with the other arguments, the
// console and open files inherited, and waits for it to end.
using ProcessStarter = ProcessResult (*)(const std::vector<std::string>& argv);
ProcessResult start_process(const std::vector<std::string>& argv);

// The starter run_command uses; start_process unless a test puts a recorder in its place.
// Gives back the previous one.
ProcessStarter set_process_starter(ProcessStarter starter);

// The exit code of the command, or -1 when no program could be started or waited for; `why`
// then tells why (and is left empty otherwise).
int run_command(std::string_view command_line, std::string& why);

}  // namespace korvel
