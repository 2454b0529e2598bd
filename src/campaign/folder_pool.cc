#include "campaign/folder_pool.h"

#include <algorithm>
#include <optional>

#include "campaign/folder_process.h"
#include "core/interruption.h"
#include "core/message_text.h"
#include "core/process_slots.h"
#include "core/worker_threads.h"
#include "text/csv.h"

namespace korvel {

namespace {

void print_block(const FolderResult& r, std::FILE* out) {
  const std::string heading = block_heading(r) + "\r\n";
  std::fwrite(heading.data(), 1, heading.size(), out);
  std::fwrite(r.console.data(), 1, r.console.size(), out);
  std::fflush(out);
}

}  // namespace

std::string block_heading(const FolderResult& r) {
  std::string state = r.completed() ? "completa" : "falhou";
  if (!r.completed() && r.status > 128) state += " (sinal " + std::to_string(r.status - 128) + ")";
  // A name that is not UTF-8 (Windows-1252 bytes, as copied from a FAT medium) is shown in
  // UTF-8 on a UTF-8 console, never as raw bytes; elsewhere the name goes as the system gave it.
  const std::string name = console_is_utf8() ? utf8_text(r.folder.name) : r.folder.name;
  return "========== pasta " + name + ": " + state + " ==========";
}

std::vector<FolderResult> run_folders(const std::vector<CampaignFolder>& folders, int jobs,
                                      const RunOptions& options, std::FILE* out,
                                      const FolderEnded& ended) {
  std::vector<FolderResult> results(folders.size());
  // The cores are shared among the runs that go on together: a run on a core of its own formats
  // its tables and solves on one thread, with no pool to feed.
  const int together = std::max(1, std::min(jobs, static_cast<int>(folders.size())));
  const int all_cores = static_cast<int>(usable_cores());
  const int cores = std::max(1, all_cores / together);
  // The runs' plotters share the cores that no run is using: one token each. A run that ends
  // with no other to take its place leaves its core to the plotters of the others.
  int tokens_out = std::max(0, all_cores - together);
  SharedTokens tokens(tokens_out);
  std::vector<FolderProcess> running;
  std::size_t next = 0;
  while (next < folders.size() || !running.empty()) {
    while (next < folders.size() && static_cast<int>(running.size()) < jobs) {
      FolderResult& r = results[next];
      r.folder = folders[next];
      std::string why;
      std::optional<FolderProcess> child =
          start_folder_process(next, r.folder, options, cores, tokens, running, why);
      if (child) {
        running.push_back(std::move(*child));
      } else {
        r.console = "ERRO: nao foi possivel criar o processo da pasta: " + why + "\r\n";
        print_block(r, out);
      }
      ++next;
    }
    if (running.empty()) continue;
    if (!read_folder_pipes(running)) break;
    // The children whose pipes have both ended are done (or about to be): wait for them.
    for (std::size_t k = running.size(); k-- > 0;) {
      FolderProcess& c = running[k];
      if (c.pipes_open()) continue;
      stop_if_interrupted();  // a run ended by an interruption gets no block
      FolderResult& r = results[c.index];
      r.status = end_folder_process(c);
      r.console = std::move(c.console);
      if (r.status == 0) r.firing = decode(c.figures);
      print_block(r, out);
      if (ended) ended(c.index, r, next >= folders.size());
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
    }
    const int idle = std::max(0, all_cores - static_cast<int>(running.size()));
    if (next >= folders.size() && idle > tokens_out) {
      tokens.add(idle - tokens_out);
      tokens_out = idle;
    }
  }
  return results;
}

}  // namespace korvel
