#include "importer/import_targets.h"

#include <cctype>
#include <filesystem>
#include <initializer_list>

#include "core/errors.h"
#include "core/message_text.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/read_file.h"
#include "core/text_encoding.h"
#include "input/read_inputs.h"
#include "thermo/formulation_file.h"
#include "thermo/ideal_file.h"

namespace korvel {

namespace {

// The ASCII of a Latin-1 letter (U+00C0 .. U+00FF) without its accent, "" for none.
const char* without_accent(char32_t c) {
  // clang-format off
  static const char* const kLatin1[64] = {
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "D", "N", "O", "O", "O", "O", "O", "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "y"};
  // clang-format on
  return c >= 0xC0 && c <= 0xFF ? kLatin1[c - 0xC0] : "";
}

// Letters, digits, '_', '-' and '.', at most 40 of them: a Latin-1 letter loses its accent
// ("ensaio são" gives ensaio_sao), any other character, of UTF-8 or a byte that is not, becomes
// one '_', so that the same name gives the same file on every system.
std::string safe_name(const std::string& given) {
  std::string name;
  for (std::size_t k = 0; k < given.size();) {
    char32_t c = 0;
    std::size_t n = utf8_at(given, k, c);
    if (n == 0) {  // a byte that is not UTF-8: a Windows-1252 name
      c = from_windows1252(static_cast<unsigned char>(given[k]));
      n = 1;
    }
    k += n;
    if (c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == '_' || c == '-' || c == '.')) {
      name += static_cast<char>(c);
      continue;
    }
    const char* ascii = without_accent(c);
    name += *ascii != '\0' ? ascii : "_";
  }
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

std::string in_folder(const std::string& folder, const std::string& name) {
  constexpr auto native = std::filesystem::path::preferred_separator;
  const bool backslashes = native == '\\' && folder.find('\\') != std::string::npos &&
                           folder.find('/') == std::string::npos;
  return folder + (backslashes ? '\\' : '/') + name;
}

ImportTargets find_targets(const ImportOptions& o) {
  ImportTargets t;
  t.folder = o.folder.empty() ? "." : o.folder;
  t.name = safe_name(o.caso.empty() ? path_name(fs_path(o.file).stem()) : o.caso);
  const std::string entrada = in_folder(in_folder(t.folder, "entrada"), "");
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
  t.motor = entrada + kMotorFileName;
  t.write_motor = o.motor.any && (o.replace || !exists(t.motor));
  // A --formula-arquivo that is the CSV of korvel propelente --saida is recorded as the given
  // ideal instead of a formulation.
  t.formulation =
      entrada + (!o.formula_file.empty() && is_ideal_file_text(read_file(o.formula_file))
                     ? kIdealFileName
                     : kFormulationFileName);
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
  // A source is never replaced by a file of the set it makes.
  const std::pair<bool, const std::string*> written[] = {{true, &t.report},
                                                         {t.write_parameters, &t.parameters},
                                                         {t.write_general, &t.general},
                                                         {t.write_case, &t.case_file},
                                                         {t.write_origin, &t.origin},
                                                         {t.write_uncertainty, &t.uncertainty},
                                                         {t.write_grain, &t.grain},
                                                         {t.write_calibration, &t.calibration}};
  for (const std::string* source : {&o.file, &o.pressure_file, &o.calibration}) {
    if (source->empty()) continue;
    for (const auto& [writes, target] : written)
      if (writes && same_file(*source, *target))
        throw FileError(*source, 0, FileError::Kind::refused,
                        "a importacao escreveria " + *target +
                            " sobre este arquivo, que ela le (use --caso ou outra --pasta)");
  }
  return t;
}

}  // namespace korvel
