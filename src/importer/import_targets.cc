#include "importer/import_targets.h"

#include <cctype>
#include <filesystem>
#include <initializer_list>

#include "core/errors.h"
#include "core/message_text.h"
#include "core/paths.h"
#include "core/platform.h"
#include "input/read_inputs.h"
#include "thermo/formulation_file.h"

namespace korvel {

namespace {

// Letters, digits, '_', '-' and '.' (others become '_'), at most 40 of them.
std::string safe_name(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') c = '_';
  if (name.size() > 40) name.resize(40);
  if (name.empty() || name == "." || name == "..") name = "ensaio";
  return name;
}

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(fs_path(path), error).type() !=
         std::filesystem::file_type::not_found;
}

// Both name one file that exists.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code error;
  return exists(b) && std::filesystem::equivalent(fs_path(a), fs_path(b), error);
}

}  // namespace

ImportTargets find_targets(const ImportOptions& o) {
  ImportTargets t;
  t.folder = o.folder.empty() ? "." : o.folder;
  t.name = safe_name(o.caso.empty() ? path_name(fs_path(o.file).stem()) : o.caso);
  const std::string entrada = t.folder + "/entrada/";
  t.record = entrada + t.name + ".txt";
  t.report = entrada + t.name + "_importacao.txt";
  t.case_file = entrada + t.name + "_caso.txt";
  t.parameters = entrada + "param.txt";
  t.general = entrada + "korvel_dados_geral.txt";
  for (const std::string& p : {t.record, t.report})
    if (exists(p) && !o.replace)
      throw FileError(p, 0, FileError::Kind::refused,
                      "o arquivo ja existe (--substituir o substitui)");
  t.write_parameters = o.replace || !exists(t.parameters);
  t.write_general = o.replace || !exists(t.general);
  if (!t.write_general) {
    const std::string named = read_case_file_name(t.general);
    // The case file is written only inside entrada/, where the run reads it.
    if (named.empty() || named.find_first_of("/\\") != std::string::npos || named == "." ||
        named == "..")
      throw FileError(t.general, 1, FileError::Kind::refused,
                      "o arquivo do caso " + quote(named) +
                          " nao e um nome de arquivo em entrada/ (--substituir reescreve o "
                          "korvel_dados_geral.txt)");
    t.case_file = entrada + named;
  }
  t.write_case = o.replace || !exists(t.case_file);
  t.origin = entrada + kOriginFileName;
  t.uncertainty = entrada + kUncertaintyFileName;
  t.grain = entrada + kGrainFileName;
  t.write_origin = o.replace || !exists(t.origin);
  t.write_uncertainty = o.replace || !exists(t.uncertainty);
  t.write_grain = grain_of(o) && (o.replace || !exists(t.grain));
  t.formulation = entrada + kFormulationFileName;
  t.write_formulation =
      (!o.formula.empty() || !o.formula_file.empty()) && (o.replace || !exists(t.formulation));
  if (!o.calibration.empty()) {
    t.calibration_name = t.name + ".cal";
    t.calibration = entrada + t.calibration_name;
    t.write_calibration = t.write_uncertainty && !same_file(o.calibration, t.calibration);
    if (t.write_calibration && exists(t.calibration) && !o.replace)
      throw FileError(t.calibration, 0, FileError::Kind::refused,
                      "o arquivo ja existe (--substituir o substitui)");
  }
  if (same_file(o.file, t.record))
    throw FileError(o.file, 0, FileError::Kind::refused,
                    "o registro importado teria o nome do arquivo de origem (use --caso)");
  return t;
}

}  // namespace korvel
