#pragma once
// The subcommand `korvel propelente KNO3:65 sorbitol:35 [--pressao MPa] [--expansao EPS |
// --pressao-saida MPa] [--pa kPa] [--congelado] [--saida ARQ.csv] [--ingredientes ARQ]`: the
// ideal performance of a formulation from its chemical equilibrium (the chamber's temperature,
// molar mass, gamma, c*, the density; Cf and Isp in vacuum and at the ambient, the exit pressure,
// the main products), on the console and, with --saida, as rows grandeza,valor,unidade.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace korvel {

struct PropellantLine {
  std::vector<std::string> parts;  // NAME:PERCENT
  double pressao = 6.894757;       // MPa (1000 psia)
  double expansao = 0;             // Ae/At; 0: not given
  double pressao_saida = 0;        // MPa; 0: not given
  double pa = 101.325;             // kPa
  bool congelado = false;
  std::string saida;
  std::string ingredientes;
  CLI::App* command = nullptr;
};

void define_propellant_command(CLI::App& app, PropellantLine& line);

// Returns the exit status: 0, 2 for a formulation or figures refused, 1 for a file that cannot
// be read or written.
int run_propellant_command(const PropellantLine& line);

}  // namespace korvel
