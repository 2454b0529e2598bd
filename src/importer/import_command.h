#pragma once
// The subcommand `korvel importar ARQUIVO [opcoes]`: its options in Portuguese, and its run.

#include <CLI/CLI.hpp>

#include "importer/import_options.h"

namespace korvel {

// Adds the subcommand to the command line; parsing fills options.
CLI::App* define_import_command(CLI::App& app, ImportOptions& options);

// Imports the stand file; prints the summary, or one error line on stderr. The exit status.
int run_import_command(const ImportOptions& options);

}  // namespace korvel
