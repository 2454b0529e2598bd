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
  std::string case_file;    // folder/entrada/<name>_caso.txt, or the one a kept general file names
  std::string origin;       // folder/entrada/korvel_origem.txt
  std::string uncertainty;  // folder/entrada/korvel_incerteza.txt
  std::string grain;        // folder/entrada/korvel_grao.txt
  std::string motor;        // folder/entrada/korvel_motor.txt
  std::string formulation;  // folder/entrada/korvel_formulacao.txt
  std::string calibration;  // folder/entrada/<name>.cal, the copy of --calibracao's file
  std::string calibration_name;  // <name>.cal ("" without --calibracao), as the uncertainty
                                 // file names it
  // The input files the import writes: each one that is missing (all with options.replace); a
  // user's own that is there is kept and used, so that the set always runs. The grain file only
  // with the grain's options; the copy of the calibration with the uncertainty file that names
  // it, unless it is the very file given.
  bool write_parameters = false;
  bool write_general = false;
  bool write_case = false;
  bool write_origin = false;
  bool write_uncertainty = false;
  bool write_grain = false;
  bool write_motor = false;  // only with a motor option
  bool write_calibration = false;
  bool write_formulation = false;  // with --formula or --formula-arquivo
};

// folder + the separator + name: the system's own separator where the folder was given with it
// (casos\wkgf\entrada on Windows), '/' elsewhere.
std::string in_folder(const std::string& folder, const std::string& name);

// Throws FileError (refused) when the record, the report or the copy of the calibration to be
// written exists and options.replace is not set, and when the record would replace the stand
// file itself; a kept general-data file that cannot be read throws as the run would.
ImportTargets find_targets(const ImportOptions& options);

}  // namespace korvel
