#pragma once
// The child process of one campaign folder: started, its two pipes read as they fill (its console
// output and error messages in their order; the encoded figures of a complete run), waited for.
// On Linux the child is a fork of the campaign's process that runs the folder at once; on
// Windows it is korvel.exe started anew with the hidden option --processo-da-campanha, which
// runs the folder and writes its figures to the pipe the option names (run_campaign_child). The
// children see an empty console input, and they end when the campaign's process dies.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign/folder_pool.h"
#include "core/platform.h"
#include "core/process_slots.h"
#include "run/run_sequence.h"

namespace korvel {

struct FolderProcess {
  std::size_t index = 0;  // in the list of folders
  std::string console;    // what its console pipe gave so far
  std::string figures;    // what its figures pipe gave so far
  platform::Child child;  // its process and the read ends of its two pipes
  bool pipes_open() const { return child.pipes_open(); }
};

// Starts the run of the folder, its pool threads limited to cores, its plotters sharing the
// campaign's tokens (not on Windows); nullopt, with why (the system's text), when no process
// could be started. An interrupted run removes its own hidden files and prints nothing: the
// campaign tells the user.
std::optional<FolderProcess> start_folder_process(std::size_t index, const CampaignFolder& folder,
                                                  const RunOptions& options, int cores,
                                                  const SharedTokens& tokens,
                                                  const std::vector<FolderProcess>& running,
                                                  std::string& why);

// Waits until a pipe of one of the processes has bytes or has ended, and reads what they have;
// false when the pipes cannot be watched at all.
bool read_folder_pipes(std::vector<FolderProcess>& running);

// Once both pipes have ended: waits for the process to end; its exit status (128 + the signal
// when a signal ended it).
int end_folder_process(FolderProcess& process);

// The text of the hidden option: the cores the child's pools may use, the pipe it writes its
// figures to and the folder ("2:348:C:\ensaios\a"; the folder last, whatever it holds).
std::string child_option(int cores, intptr_t figures_pipe, const std::string& folder);

// In a process started with the hidden option (text, as child_option wrote it): runs the folder
// as a campaign runs each (no pause, <caso>_serie.csv too), then writes its figures to the pipe
// when the run is complete. Returns the exit status.
int run_campaign_child(const std::string& text, const RunOptions& options);

}  // namespace korvel
