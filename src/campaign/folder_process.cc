/*
 * Runs one campaign folder in a child process and brings back its console text and encoded figures
 * through two pipes. start_folder_process describes the child both as a function to run in a fork
 * and as arguments for a fresh start, and both ways lead to run_child_folder. The parent calls
 * read_folder_pipes until both pipes of a child have ended, and only then end_folder_process for
 * its status. Figures are sent only when that status is 0.
 */
#include "campaign/folder_process.h"

#include <charconv>
#include <cstdio>

#include "campaign/firing.h"
#include "core/errors.h"
#include "core/worker_threads.h"
#include "plots/run_command.h"
#include "run/run_folder.h"

namespace korvel {

namespace {

// The figures of a complete run of the folder, the pools limited to cores; the exit status.
int run_child_folder(const std::string& folder, const RunOptions& options, int cores,
                     std::string& figures) {
  // Set before the run begins, so that the pools it creates find the limit in place.
  pool_limits().cores = cores;
  Run run;
  const int status = run_in_folder(folder, FolderRun{options, false, true}, run);
  if (status == 0) figures = encode(firing_of(run));
  return status;
}

// The options of korvel started anew for the folder, the figures pipe named.
std::string child_arguments(const CampaignFolder& folder, const RunOptions& options, int cores,
                            intptr_t figures_pipe) {
  std::string args;
  if (options.timing) args += " --timing";
  if (options.sem_submissao) args += " --sem-submissao";
  if (!options.plotter.program.empty())
    args += " --gnuplot " + quoted_argument(options.plotter.program);
  char limit[32];
  // to_chars ignores the locale, so the number has the same form whatever the user's settings.
  const auto written = std::to_chars(limit, limit + sizeof limit, options.plotter.time_limit);
  args += " --tempo-limite-grafico " + std::string(limit, written.ptr);
  args +=
      " --processo-da-campanha " + quoted_argument(child_option(cores, figures_pipe, folder.path));
  return args;
}

}  // namespace

std::string child_option(int cores, intptr_t figures_pipe, const std::string& folder) {
  return std::to_string(cores) + ":" + std::to_string(figures_pipe) + ":" + folder;
}

// Where the system can fork, the child is a copy of this process that runs the folder at once,
// its plots sharing the campaign's tokens; elsewhere korvel is started anew with the hidden
// option.
std::optional<FolderProcess> start_folder_process(std::size_t index, const CampaignFolder& folder,
                                                  const RunOptions& options, int cores,
                                                  const SharedTokens& tokens,
                                                  const std::vector<FolderProcess>& running,
                                                  std::string& why) {
  // Both functions below capture the arguments by reference, so the request must not outlive this
  // call.
  platform::ChildRequest request;
  request.kind = platform::ChildKind::own_run;
  request.body = [&folder, &options, cores, &tokens](intptr_t figures_pipe) {
    tokens.share_in_child();
    std::string figures;
    const int status = run_child_folder(folder.path, options, cores, figures);
    if (status == 0) platform::write_results(figures_pipe, figures);
    return status;
  };
  request.arguments = [&folder, &options, cores](intptr_t figures_pipe) {
    return child_arguments(folder, options, cores, figures_pipe);
  };
  // These pointers lead into the elements of running and hold only until that vector changes; the
  // caller appends the new child after this call has returned.
  std::vector<const platform::Child*> others;
  for (const FolderProcess& p : running) others.push_back(&p.child);
  FolderProcess p;
  p.index = index;
  if (!platform::start_child(request, p.child, why, others)) return std::nullopt;
  return p;
}

bool read_folder_pipes(std::vector<FolderProcess>& running) {
  // Built anew for each call, because the pool adds and erases processes between calls and the
  // elements move.
  std::vector<platform::ChildTexts> texts;
  for (FolderProcess& p : running) texts.push_back({&p.child, &p.console, &p.figures});
  return platform::read_child_pipes(texts);
}

// Waiting before the pipes have ended could hang: a child blocked on a full pipe does not exit
// while nobody reads it. Only the status is kept; the two flags are dropped.
int end_folder_process(FolderProcess& process) {
  bool timed_out = false;
  bool missing = false;
  return platform::wait_child(process.child, 0, timed_out, missing);
}

int run_campaign_child(const std::string& text, const RunOptions& options) {
  int cores = 0;
  long long pipe = -1;
  const char* end = text.data() + text.size();
  const auto c = std::from_chars(text.data(), end, cores);
  // The second number is read only if the first one parsed and a colon follows; otherwise the
  // error is carried into p, so that one test below covers both.
  const auto p = c.ec == std::errc() && c.ptr != end && *c.ptr == ':'
                     ? std::from_chars(c.ptr + 1, end, pipe)
                     : std::from_chars_result{c.ptr, std::errc::invalid_argument};
  // Only the first two colons separate, so the folder may hold its own: "2:348:C:\ensaios\a" gives
  // cores 2, pipe 348 and folder "C:\ensaios\a".
  if (p.ec != std::errc() || p.ptr == end || *p.ptr != ':' || cores < 1 || pipe < 0)
    return report_failure("ERRO: linha de comando invalida");
  forget_inherited_notes(true);  // the campaign tells the user of an interruption
  const std::string folder(p.ptr + 1, end);
  std::string figures;
  const int status = run_child_folder(folder, options, cores, figures);
  // Sends out the console text still held in the stream buffers before the figures are written.
  std::fflush(nullptr);
  if (status == 0) platform::write_results(static_cast<intptr_t>(pipe), figures);
  return status;
}

}  // namespace korvel
