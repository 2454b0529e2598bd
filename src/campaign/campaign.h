#pragma once
// A campaign: several firing folders in one command, `korvel PASTA1 PASTA2 ...` or
// `korvel campanha LISTA`, each run as `korvel PASTA` would run it, side by side, then compared
// in campanha.txt, campanha.csv and the overlay plots. The command line's part of it lives here
// so that main only defines it and hands over.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "campaign/folder_pool.h"
#include "run/run_sequence.h"

namespace korvel {

struct CampaignLine {
  std::string list;   // campanha LISTA: a text file naming one folder per line
  int trabalhos = 0;  // runs at a time; 0: one per core the process may use
  std::string saida;  // where the campaign's files go ("": the current folder)
  std::string child;  // the hidden --processo-da-campanha: this process runs one folder of one
  CLI::App* campanha = nullptr;
  CLI::Option* trabalhos_option = nullptr;
  CLI::Option* saida_option = nullptr;
};

// Adds the subcommand campanha LISTA and the options --trabalhos N and --saida PASTA (and the
// hidden option by which a campaign on Windows starts the run of each folder).
void define_campaign(CLI::App& app, CampaignLine& line);

// A campaign is asked for by the subcommand, by more than one folder, or by its options.
bool is_campaign(const CampaignLine& line, const std::vector<std::string>& folders);

// Runs the campaign (or, with the hidden option, the one folder of a campaign's child process);
// returns the exit status: 0 when every folder completed.
int run_campaign(const CampaignLine& line, const std::vector<std::string>& folders,
                 const RunOptions& options);

// The folders of a list file: one per line, blanks around it and a CR before the line end
// ignored, empty lines and lines beginning with '#' passed over; a relative name is taken from
// the list's own folder. Throws FileError when the list cannot be read or a line holds a NUL.
std::vector<CampaignFolder> read_folder_list(const std::string& path);

// The last line of a campaign: how many folders completed and which failed.
std::string campaign_summary(const std::vector<FolderResult>& results);

}  // namespace korvel
