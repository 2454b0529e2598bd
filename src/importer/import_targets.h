#pragma once
// Where an import writes: the case folder, the name of the case and of its files, and which of
// the input files the import writes. Decided before anything is read.

#include <string>

#include "importer/import_options.h"

namespace korvel {

struct ImportTargets {
  std::string folder;       // the case folder ("." for the current one)
  std::string name;         // the case's name: the stem of its files, safe as a file name
  std::string record;       // folder/entrada/<name>.txt
  std::string report;       // folder/entrada/<name>_importacao.txt
  std::string parameters;   // folder/entrada/param.txt
  std::string general;      // folder/entrada/korvel_dados_geral.txt
  std::string case_file;    // folder/entrada/<name>_caso.txt
  bool write_case = false;  // param.txt, korvel_dados_geral.txt and the case file are written
};

// Throws FileError (refused) when the record or the report exists and options.replace is not
// set, and when the record would replace the stand file itself.
ImportTargets find_targets(const ImportOptions& options);

}  // namespace korvel
