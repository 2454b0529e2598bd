#include "input/read_inputs.h"

#include <cerrno>
#include <filesystem>

#include "core/errors.h"
#include "core/message_text.h"
#include "core/paths.h"
#include "core/trimmed.h"
#include "text/layout.h"
#include "text/list_input.h"

namespace korvel {

namespace {

[[noreturn]] void refuse(const ListReader& f, const std::string& why) {
  throw FileError(f.path(), f.line(), FileError::Kind::refused, why);
}

[[noreturn]] void bad_name(const ListReader& f, const std::string& name, const std::string& note) {
  throw FileError(f.path(), f.line(), FileError::Kind::unreadable, printable_text(name), note);
}

// A text that names a file. A NUL byte would end the name early and open another file.
std::string read_name(ListReader& f, std::size_t length) {
  std::string name = f.read_text(length);
  if (name.find('\0') != std::string::npos) {
    bad_name(f, name, "um nome de arquivo nao pode conter o caractere nulo");
  }
  return name;
}

// A text that names a file to be read: one longer than its field would be cut and then reported
// missing under a name the user never wrote.
std::string read_file_name(ListReader& f, std::size_t length) {
  std::string name = read_name(f, std::string::npos);
  if (trimmed(name).size() > length) {
    bad_name(f, name,
             "nome longo demais: " + std::to_string(trimmed(name).size()) + " caracteres, cabem " +
                 std::to_string(length));
  }
  return name.substr(0, length);
}

void read_parameters(Inputs& in) {
  ListReader f = ListReader::open(input_path("param.txt"));
  in.tol = f.read_real();
  in.relax = f.read_real();
  in.itmax = f.read_real();
  in.dP0 = f.read_real();
}

void read_general_data(Inputs& in) {
  ListReader f = ListReader::open(input_path("korvel_dados_geral.txt"));
  in.arquivo_caso = read_file_name(f, kTextLength);
  in.automatico = f.read_integer();
  in.tolIt = f.read_real();
  in.tqmin = f.read_real();
  in.Fzero = f.read_real();
}

void read_case(Inputs& in) {
  ListReader f = ListReader::open(input_path(in.arquivo_caso));
  in.original = read_file_name(f, kRecordNameLength);
  in.ti = f.read_real();
  in.tf = f.read_real();
  in.Fcor = f.read_real();
  in.M = f.read_real();
  if (!(in.M > 0)) refuse(f, "a massa de propelente M deve ser maior que zero");
  in.w = f.read_integer();
  in.nmax = f.read_integer();
  in.torig = f.read_integer();
  in.graficos = f.read_integer();
  in.reservado = f.read_integer();
  in.Dg = f.read_real();
  if (!(in.Dg > 0)) refuse(f, "o diametro da garganta Dg deve ser maior que zero");
  in.pa = f.read_real();
  in.expansao = f.read_integer();
  in.De = f.read_real();
  // A fixed exit narrower than the throat is no nozzle: the exit Mach number has no solution.
  if (in.expansao == 2 && !(in.De >= in.Dg)) {
    refuse(f, "com expansao 2 o diametro de saida De = " + message_number(in.De) +
                  " m nao pode ser menor que o da garganta Dg = " + message_number(in.Dg) + " m");
  }
  in.propellant = f.read_integer();
  in.caso = read_name(f, kTextLength);
  // The case name names files inside ./resultados/; a slash would reach other folders.
  if (in.caso.find_first_of("/\\") != std::string::npos) {
    bad_name(f, in.caso, "o nome do caso nao pode conter barras");
  }
  in.titulo = f.read_text(kTextLength);
}

}  // namespace

std::string read_case_file_name(const std::string& general_data_path) {
  ListReader f = ListReader::open(general_data_path);
  return std::string(trimmed(read_file_name(f, kTextLength)));
}

std::string not_a_case_folder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::file_status s = std::filesystem::status("entrada", error);
  std::string cause;
  if (error || !std::filesystem::exists(s))
    cause = system_cause(error ? error.value() : ENOENT);
  else if (!std::filesystem::is_directory(s))
    cause = system_cause(ENOTDIR);
  if (cause.empty()) return "";
  const std::string what = "nao e uma pasta de ensaio (entrada/: " + cause + ")";
  return folder.empty() || folder == "." ? "ERRO: a pasta atual " + what
                                         : "ERRO: pasta " + shown_text(folder) + ": " + what;
}

void read_inputs(Inputs& in) {
  read_parameters(in);
  read_general_data(in);
  read_case(in);
}

}  // namespace korvel
