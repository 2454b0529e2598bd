#pragma once
// The subcommand `korvel taxa PASTA [PASTA...] [--saida PASTA]`: the burn-rate law of the
// propellant from firings with a measured chamber pressure and a grain file. Each folder is
// reduced in turn as if korvel had been started in it; one that fails gives one line on standard
// error and the others go on. With several folders, the firings that gave a law (two or more)
// are fitted together into taxa.txt, taxa_lei.csv and propelente.yaml in the current folder or
// --saida. A folder named twice is refused before anything is read; firings of different
// densities or propellant sets are pooled only with --misturar.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "plots/run_command.h"

namespace korvel {

struct BurnRateLine {
  std::vector<std::string> folders;  // the firings' folders
  std::string saida;                 // where the files of several firings go ("": here)
  bool misturar = false;             // firings of different densities or propellant sets pooled
  CLI::App* command = nullptr;
};

// Adds the subcommand; parsing fills line.
void define_burn_rate_command(CLI::App& app, BurnRateLine& line);

// Reduces the folders; returns the exit status: 0 when every folder gave its law and, with
// several, the files of them all were written.
int run_burn_rate_command(const BurnRateLine& line, const PlotterOptions& plotter);

}  // namespace korvel
