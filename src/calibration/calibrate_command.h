#pragma once
// The subcommand `korvel calibra PONTOS.csv [--grau N] [--saida ARQ.cal]`: the calibration of a
// load cell from its points (calibration_points.h), fitted (calibration_fit.h) and written as a
// .cal file (input/calibration_file.h) with its report beside it, ARQ_calibracao.txt; the same
// report goes to the console in ASCII. A fault is one line on standard error, status 1, and
// nothing is written.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace korvel {

struct CalibrateOptions {
  std::string points;  // the points file
  int32_t grau = 0;    // degree asked for; 0: the residuals choose
  std::string saida;   // the .cal to write ("": the points file's name with .cal)
};

// Adds the subcommand to the command line; parsing fills options.
CLI::App* define_calibrate_command(CLI::App& app, CalibrateOptions& options);

// Fits and writes; the exit status.
int run_calibrate_command(const CalibrateOptions& options);

// The .cal of a points file without --saida: its name with the extension .cal.
std::string default_calibration_path(const std::string& points);
// The report beside a .cal: its name without .cal, then "_calibracao.txt".
std::string calibration_report_path(const std::string& cal);

}  // namespace korvel
