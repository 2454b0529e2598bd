/*
 * Turns a command line into a child process and the child's end into one ProcessResult.
 * run_command gets the arguments from the platform layer, answers an empty line or an absent
 * program without starting anything, and otherwise calls current_starter. By default that is
 * start_process, which makes a StartedProcess and waits for it, so a failed start and a finished
 * run come back along the same path.
 */
#include "plots/run_command.h"

#include <cerrno>
#include <cstring>

#include "core/interruption.h"
#include "core/platform.h"
#include "text/layout.h"

namespace korvel {

namespace {

// A plain pointer shared by the whole program, with no lock: change it only while no other thread
// is in run_command.
ProcessStarter current_starter = start_process;

using Argv = std::vector<std::string>;

}  // namespace

ProcessResult start_process(const Argv& argv, double time_limit, const std::string& folder) {
  StartedProcess started(argv, folder);
  return started.wait(time_limit);
}

// Once waited is true, result is what wait() gives back and the child is not touched again.
struct StartedProcess::State {
  platform::Child child;
  ProcessResult result;
  bool waited = false;
};

StartedProcess::StartedProcess(const Argv& argv, const std::string& folder)
    : state_(std::make_unique<State>()) {
  platform::ChildRequest request;
  request.kind = platform::ChildKind::program;
  request.argv = argv;
  request.folder = folder;
  std::string why;
  // A failed start counts as already waited for, so wait() returns the stored reason, running() is
  // false and the destructor has no child to end.
  if (!platform::start_child(request, state_->child, why)) {
    state_->result.why = argv[0] + ": " + why;
    state_->waited = true;
    return;
  }
  state_->result.started = true;
}

StartedProcess::~StartedProcess() {
  if (!state_->waited) {
    bool timed_out = false, missing = false;
    platform::wait_child(state_->child, 0, timed_out, missing);  // ended at once
  }
}

bool StartedProcess::running() const {
  return !state_->waited && platform::child_running(state_->child);
}

ProcessResult StartedProcess::wait(double time_limit) {
  if (state_->waited) return state_->result;
  // Set before the blocking call, so that leaving this function early cannot make the destructor
  // wait for the same child a second time.
  state_->waited = true;
  ProcessResult& r = state_->result;
  platform::Child& child = state_->child;
  bool timed_out = false;
  bool missing = false;
  r.exit_code = platform::wait_child(child, time_limit, timed_out, missing);
  stop_if_interrupted();  // a plotter ended by an interruption is no finished plot
  // The result stays started with exit code -1 and no time-out, the combination by which
  // run_command recognises a child that could not be waited for.
  if (r.exit_code == -1) return r;
  r.timed_out = timed_out;
  // Here cmd.exe itself did start, so started is taken back and the caller sees the same kind of
  // result as for a failed start.
  if (missing) {  // cmd.exe found no program for the line
    r.started = false;
    r.exit_code = -1;
    r.why = child.missing + ": " + std::strerror(ENOENT);
  }
  return r;
}

bool plotter_found_from_working_folder(const PlotterOptions& options) {
  return platform::plotter_found_from_working_folder(options.program);
}

std::string quoted_argument(const std::string& arg) { return platform::quoted_argument(arg); }

ProcessStarter set_process_starter(ProcessStarter starter) {
  const ProcessStarter previous = current_starter;
  current_starter = starter;
  return previous;
}

ProcessResult run_command(std::string_view command_line, const PlotterOptions& options,
                          const std::string& folder) {
  const Argv argv = platform::plotter_argv(trimmed(command_line), options.program);
  if (argv.empty()) {
    ProcessResult r;
    r.why = "linha de comando vazia";
    return r;
  }
  if (const std::string absent = platform::absent_plotter(trimmed(command_line), options.program);
      !absent.empty()) {
    ProcessResult r;
    r.why = absent + ": " + std::strerror(ENOENT);
    return r;
  }
  ProcessResult r = current_starter(argv, options.time_limit, folder);
  if (r.started && r.exit_code == -1 && !r.timed_out) {
    r.why = argv[0] + ": nao foi possivel aguardar o seu fim";
  }
  return r;
}

}  // namespace korvel
