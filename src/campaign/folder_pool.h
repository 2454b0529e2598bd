#pragma once
// The folders of a campaign, each run as `korvel PASTA` would run it, in a child process of its
// own (folder_process.h): the working folder is the process's, so each run enters its folder
// without disturbing the others, and a run that fails, however it fails, takes only its own
// process with it. The children see an empty console input and their fatal stops do not pause.
// Each child's console output and error messages are collected and printed as one block when
// that child ends.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "campaign/firing.h"
#include "run/run_sequence.h"

namespace korvel {

struct CampaignFolder {
  std::string name;  // as the user gave it; heads its block and names it in the reports
  std::string path;  // where it is
};

// What became of one folder.
struct FolderResult {
  CampaignFolder folder;
  int status = -1;      // its exit status; on Linux 128 + the signal when a signal ended it
  std::string console;  // its console output and error messages, in their order
  std::optional<Firing> firing;  // the figures of a complete run
  bool completed() const { return status == 0 && firing.has_value(); }
};

// Runs the folders, at most jobs at a time, each writing <caso>_serie.csv beside its reports
// too. As each ends, its block goes to out: a heading line with its name and whether it
// completed, then its console output. The results keep the order of the folders.
// ended, where given, is called with each folder's index and result as its run ends, and
// whether the last folder has been started (no fork of this process follows).
using FolderEnded = std::function<void(std::size_t, const FolderResult&, bool last_started)>;
std::vector<FolderResult> run_folders(const std::vector<CampaignFolder>& folders, int jobs,
                                      const RunOptions& options, std::FILE* out,
                                      const FolderEnded& ended = {});

// The heading line of a folder's block.
std::string block_heading(const FolderResult& r);

}  // namespace korvel
