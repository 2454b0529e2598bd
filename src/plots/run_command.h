#pragma once
// Runs a plotter command line as a child process in the working folder and waits for it, at most
// for a time limit, after which the child is ended. On Windows the line goes to cmd.exe of the
// system folder with "/c", as it stands (its program .\gnuplot\GNUPLOT.exe, the documented place
// there, unless another is named). Elsewhere the line is split at its blanks, its backslashes
// become slashes, and its program is `gnuplot` found on the PATH or the program named: never one
// found in the data folder, which may come from anyone. No shell is involved, so nothing in the
// line is interpreted. The child may be started in another working folder. The child is ended
// when korvel dies: it runs in a process group of its own that an interrupted korvel ends
// (core/interruption.h), and on Linux it gets the parent-death signal. Several children may be
// started and waited for at once, from several threads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The plotting program and how long one run of it may take.
struct PlotterOptions {
  std::string program;      // empty: gnuplot on the PATH (Windows: .\gnuplot\GNUPLOT.exe)
  double time_limit = 300;  // seconds; a plotter still running then is ended
};

// What became of one child process.
struct ProcessResult {
  bool started = false;    // false: it could not be started, and `why` says why
  int exit_code = -1;      // its exit code (128 + signal when killed), or -1 when not waited for
  bool timed_out = false;  // it outlived the time limit and was ended
  std::string why;
};

// Starts argv[0] (searched on the PATH when it holds no slash) with the other arguments, the
// console inherited, in the working folder `folder` (the current one when empty), and waits for
// it to end, for at most time_limit seconds.
using ProcessStarter = ProcessResult (*)(const std::vector<std::string>& argv, double time_limit,
                                         const std::string& folder);
ProcessResult start_process(const std::vector<std::string>& argv, double time_limit,
                            const std::string& folder = {});

// start_process in two halves: the child started when made, waited for by wait(), so that a
// process that is to fork copies of itself meanwhile (which must not find threads of its own
// running) can have a plotter drawing while it does. Made and never waited for, it ends the
// child and waits for it.
class StartedProcess {
 public:
  explicit StartedProcess(const std::vector<std::string>& argv, const std::string& folder = {});
  ~StartedProcess();
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;
  // Waits for it to end, for at most time_limit seconds from now; the same result from then on.
  ProcessResult wait(double time_limit);
  // True while it runs (started, not ended, not waited for).
  bool running() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The argument in quotes, as the C runtime of a Windows program splits its command line back
// into the same argument: backslashes are doubled before a quote and at the end, and a quote is
// escaped by a backslash.
std::string quoted_argument(const std::string& arg);

// The starter run_command uses; start_process unless a test puts a recorder in its place.
// Gives back the previous one.
ProcessStarter set_process_starter(ProcessStarter starter);

// Runs the command line with the plotter of the options, in the working folder `folder` (the
// current one when empty). When no program could be started, `started` is false and `why` tells
// why; when it could not be waited for, exit_code is -1.
ProcessResult run_command(std::string_view command_line, const PlotterOptions& options,
                          const std::string& folder = {});

// True when the plotter of the options is found from the working folder (on Windows the
// documented .\gnuplot\GNUPLOT.exe, or a program named by a relative path), so that it must
// run in the working folder of the run.
bool plotter_found_from_working_folder(const PlotterOptions& options);

}  // namespace korvel
