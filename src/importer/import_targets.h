#pragma once
// Where an import writes: the case folder, the name of the case and of its files, and which of
// the input files the import writes. Decided before anything is read.

#include <string>

#include "importer/import_options.h"

namespace korvel {

struct ImportTargets {
  std::string folder;      // the case folder ("." for the current one)
  std::string name;        // the case's name: the stem of its files, safe as a file name
  std::string record;      // folder/entrada/<name>.txt
  std::string report;      // folder/entrada/<name>_importacao.txt
  std::string parameters;  // folder/entrada/param.txt
  std::string general;     // folder/entrada/korvel_dados_geral.txt
  std::string case_file;   // folder/entrada/<name>_caso.txt, or the one a kept general file names
  // The input files the import writes: each one that is missing (all with options.replace); a
  // user's own that is there is kept and used, so that the set always runs.
  bool write_parameters = false;
  bool write_general = false;
  bool write_case = false;
};

// Throws FileError (refused) when the record or the report exists and options.replace is not
// set, and when the record would replace the stand file itself; a kept general-data file that
// cannot be read throws as the run would.
ImportTargets find_targets(const ImportOptions& options);

}  // namespace korvel
