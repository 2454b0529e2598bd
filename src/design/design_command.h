#pragma once
// The subcommand `korvel projeto MOTOR.ric [PASTA...] [--saida ARQ.csv]`: the motor design
// tool's motor file simulated. Alone it prints the design's figures, and with --saida writes them
// and the curve (design_report.h). With folders, each is run as `korvel PASTA` runs it, and then
// the design is set beside its firing: resultados/<caso>_projeto.txt and _projeto.png. A folder
// that fails gives one line on standard error and the others go on. With --ajustar, the design is
// also fitted to each firing (design_fit.h) into resultados/<caso>_ajustado.ric. With several
// folders, projeto_ensaios.csv and projeto_ensaios.png here (design_report.h).

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "run/run_sequence.h"

namespace korvel {

struct DesignLine {
  std::string motor;                 // the .ric file
  std::vector<std::string> folders;  // the firings' folders
  std::string saida;                 // the figures' CSV file ("": none)
  bool ajustar = false;              // fit the design to each firing
  bool uma_faixa = false;            // the fit's law: one range over the firing's pressures
  CLI::App* command = nullptr;
};

// Adds the subcommand; parsing fills line.
void define_design_command(CLI::App& app, DesignLine& line);

// Returns the exit status: 0 when the design was simulated and every folder compared.
int run_design_command(const DesignLine& line, const RunOptions& run);

}  // namespace korvel
