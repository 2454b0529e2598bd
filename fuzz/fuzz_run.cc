// One whole run on a fuzzed case: the bytes, split at the record separator 0x1E, are
// param.txt, korvel_dados_geral.txt, caso.txt and registro.txt in ./entrada/ (fewer pieces leave
// the later files missing; the record keeps any further separators). The run either completes
// with its reports and a run log that ends with the last message, or ends with a FileError,
// a CaseError or a fatal stop that said so on the console, without a run log that claims a
// complete run. Plots are never made and the trial limit of the pressure iteration is capped, so
// that one input cannot take minutes. The thread pools start at a few samples, so that the
// records of the corpus go through the readers, the row formatters and the table written ahead
// as a large record would; one run in three lets only some of their threads start.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/paths.h"
#include "core/worker_threads.h"
#include "note.h"
#include "run/run_sequence.h"
#include "support/case_folder.h"
#include "text/list_input.h"

using namespace korvel;

namespace {

constexpr char kSeparator = '\x1e';
constexpr double kMaxTrials = 100;
// clang-format off
constexpr char kLastMessage[] = " vai come\xE7" "ar a abrir os arquivos de sa\xED" "da\r\n";
// clang-format on
const char* const kInputs[] = {"entrada/param.txt", "entrada/korvel_dados_geral.txt",
                               "entrada/caso.txt", "entrada/registro.txt"};

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces line n (1 for the first) of the file by the text; the line end stays.
void rewrite_line(const std::string& path, long n, std::string_view text) {
  std::string bytes = read_bytes(path);
  std::size_t start = 0;
  for (long k = 1; k < n && start != std::string::npos; ++k) {
    start = bytes.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) std::abort();
  std::size_t end = bytes.find('\n', start);
  if (end == std::string::npos) end = bytes.size();
  bytes.replace(start, end - start, text);
  std::ofstream(path, std::ios::binary) << bytes;
}

// The line of param.txt that holds a trial limit above the cap, 0 if none.
long long_trial_limit() {
  try {
    ListReader f = ListReader::open(input_path("param.txt"));
    f.read_real();
    f.read_real();
    if (f.read_real() > kMaxTrials) return f.line();
  } catch (const FileError&) {
  }
  return 0;
}

// The case file the run will read and the line of it that asks for plots, 0 if none; read as
// the run reads it.
long plots_line(std::string& case_path) {
  try {
    ListReader general = ListReader::open(input_path("korvel_dados_geral.txt"));
    case_path = input_path(general.read_text(90));
    ListReader f = ListReader::open(case_path);
    f.read_text(50);
    for (int k = 0; k < 4; ++k) f.read_real();
    for (int k = 0; k < 3; ++k) f.read_integer();
    if (f.read_integer() == 1) return f.line();
  } catch (const FileError&) {
  }
  return 0;
}

// Caps the trial limit and turns plots off; false when the files still ask for either (one may
// be the other's case file).
bool tame_inputs() {
  for (int round = 0; round < 4; ++round) {
    const long trials = long_trial_limit();
    if (trials != 0) rewrite_line(input_path("param.txt"), trials, "100");
    std::string case_path;
    const long plots = plots_line(case_path);
    if (plots != 0) rewrite_line(case_path, plots, "0");
    if (trials == 0 && plots == 0) return true;
  }
  return false;
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::set<std::string> results() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("resultados")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A complete run leaves exactly the four reports, the certification report and the motor file of
// one case, with the measured-pressure report when the record carried the pressure, the
// submission folder with its manifest, and no plot scripts.
void check_complete() {
  std::set<std::string> names = results();
  if (names.erase("submissao") != 1 ||
      !std::filesystem::is_regular_file("resultados/submissao/MANIFESTO.txt"))
    std::abort();
  if (names.size() != 8 && names.size() != 9) std::abort();
  if (!std::filesystem::is_empty("gnu")) std::abort();
  const std::string log = *names.rbegin();
  if (!ends_with(log, "_saida_H.txt")) std::abort();
  const std::string caso = log.substr(0, log.size() - 12);
  for (const char* report : {"_saida_A.txt", "_saida_B.txt", "_saida_C.txt", "_certificacao.txt",
                             ".eng", ".rse", "_relatorio.html"}) {
    if (names.count(caso + report) != 1) std::abort();
  }
  if (names.size() == 9 && names.count(caso + "_pressao.txt") != 1) std::abort();
  if (!ends_with(read_bytes("resultados/" + log), kLastMessage)) std::abort();
}

// A failed run leaves no run log that ends like a complete one, and no time-series table unless
// a report could not be written.
void check_failed(bool write_failed) {
  for (const std::string& name : results()) {
    if (ends_with(name, "_saida_H.txt") &&
        ends_with(read_bytes("resultados/" + name), kLastMessage)) {
      std::abort();
    }
    if (!write_failed && ends_with(name, "_saida_B.txt")) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CaseFolder folder({"entrada", "resultados", "gnu"});
  static unsigned runs = 0;
  PoolLimits& limits = pool_limits();
  limits.min_record_samples = 4;
  limits.chunk_rows = 3;
  limits.threads_allowed = ++runs % 3 == 0 ? static_cast<int>(size % 4) : -1;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Names that climb out of the folder could reach devices that never end (/dev/zero).
  if (bytes.find("../") != std::string_view::npos) return 0;
  for (const char* dir : {"entrada", "resultados", "gnu"}) folder.clear(dir);
  std::size_t start = 0;
  for (int k = 0; k < 4 && start <= bytes.size(); ++k) {
    std::size_t end = k < 3 ? bytes.find(kSeparator, start) : std::string_view::npos;
    if (end == std::string_view::npos) end = bytes.size();
    folder.write(kInputs[k], std::string(bytes.substr(start, end - start)));
    start = end + 1;
  }

  const InFolder inside(folder);
  if (!tame_inputs()) return 0;
  Output screen = Output::memory();
  std::istringstream keyboard;
  Console console{screen, keyboard};
  try {
    run_korvel(console);
    check_complete();
    note("complete");
  } catch (const FileError& e) {
    note("FileError", e.what());
    if (e.path.empty() || std::string_view(e.what()).empty()) std::abort();
    check_failed(e.kind == FileError::Kind::cannot_write);
  } catch (const CaseError& e) {
    note("CaseError", e.what());
    if (std::string_view(e.what()).empty()) std::abort();
    check_failed(false);
  } catch (const FatalStop&) {
    note("FatalStop", screen.contents().c_str());
    if (screen.contents().find("ERRO") == std::string::npos) std::abort();
    check_failed(false);
  }
  return 0;
}
