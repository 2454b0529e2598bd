// The load-cell record reader on arbitrary bytes: the first bytes give nmax, w, Fzero, ti and tf,
// the rest is the record. Counting, creating the series and reading either complete with every
// sample where it belongs, or end in a FileError naming the record, a CaseError or the line-limit
// stop; nothing else. After a complete reading, the pass over the pressure channel takes it only
// when every line has a third number, every one a finite number, and warns when some lines do.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "bytes.h"
#include "core/errors.h"
#include "input/load_cell.h"
#include "input/pressure_channel.h"
#include "note.h"
#include "support/case_folder.h"

using namespace korvel;

namespace {

constexpr char kRecordName[] = "registro.txt";
constexpr char kRecordPath[] = "./entrada/registro.txt";

// Mostly small values, sometimes the ends of the 32-bit range or 0.
int32_t integer_parameter(Bytes& in) {
  const uint8_t kind = in.byte();
  const int16_t value = in.int16();
  switch (kind % 8) {
    case 0:
      return std::numeric_limits<int32_t>::max();
    case 1:
      return std::numeric_limits<int32_t>::min();
    case 2:
      return 0;
    default:
      return value;
  }
}

// Mostly multiples of 1/64 within +-512, sometimes a value that is not an ordinary number.
double real_parameter(Bytes& in) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  static const double special[] = {std::numeric_limits<double>::quiet_NaN(),
                                   kInf,
                                   -kInf,
                                   -0.0,
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(),
                                   1e-300};
  const uint8_t kind = in.byte();
  const int16_t value = in.int16();
  if (kind % 4 == 0) return special[(kind / 4) % 8];
  return value / 64.0;
}

// The lines of the record as a line counter sees them: a last line without its end counts.
int64_t lines_of(std::string_view bytes) {
  int64_t lines = 0;
  for (char c : bytes) lines += c == '\n';
  if (!bytes.empty() && bytes.back() != '\n') ++lines;
  return lines;
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

void check_complete(const Run& run, const Output& log, int64_t lines) {
  const int32_t nc = run.rec.nc;
  if (nc != (run.in.nmax < 0 ? 0 : lines) || (run.in.nmax >= 0 && lines >= run.in.nmax)) {
    std::abort();
  }
  const Samples& s = run.s;
  for (const Series* x : {&s.t, &s.F, &s.FP, &s.fm, &s.c_inst, &s.P0, &s.FQML, &s.rq}) {
    if (x->size() != nc) std::abort();
  }
  const double dt = 1.0 / static_cast<double>(run.in.w);
  int32_t i_ti = 0;
  int32_t i_tf = 0;
  for (int32_t i = 1; i <= nc; ++i) {
    const double t = static_cast<double>(i - 1) * dt;
    if (!(s.t(i) == t) && !(std::isnan(t) && std::isnan(s.t(i)))) std::abort();
    if (!std::isfinite(s.F(i))) std::abort();  // NaN, Inf and overflow are not read as numbers
    if (s.F(i) < run.in.Fzero && s.F(i) != 0) std::abort();
    if (run.in.ti >= t) i_ti = i;
    if (run.in.tf >= t) i_tf = i;
  }
  if (run.win.i_ti != i_ti || run.win.i_tf != i_tf) std::abort();
  // clang-format off
  if (!ends_with(log.contents(), "da c\xE9" "lula de carga\r\n")) std::abort();
  // clang-format on
}

// The pressure channel after the pass: present with nc finite values, or absent and empty; one
// warning record exactly when some lines but not all have a third number.
void check_pressure(const Run& run, const Output& log, std::size_t log_before) {
  const PressureChannel& pc = run.pc;
  const int32_t nc = run.rec.nc;
  if (pc.lines < 0 || pc.lines > nc || !run.rec.bytes.empty()) std::abort();
  if (pc.present != (nc > 0 && pc.lines == nc)) std::abort();
  if (pc.Pm.size() != (pc.present ? nc : 0)) std::abort();
  for (int32_t i = 1; i <= pc.Pm.size(); ++i) {
    if (!std::isfinite(pc.Pm(i))) std::abort();
  }
  const std::string_view added = std::string_view(log.contents()).substr(log_before);
  const bool warned = pc.lines > 0 && pc.lines < nc;
  if (warned != !added.empty()) std::abort();
  if (warned && (added.rfind(" AVISO: ", 0) != 0 || !ends_with(added, "usada\r\n"))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CaseFolder folder({"entrada"});
  Bytes in(data, size);
  Run run;
  run.in.original = kRecordName;
  run.in.nmax = integer_parameter(in);
  run.in.w = integer_parameter(in);
  run.in.Fzero = real_parameter(in);
  run.in.ti = real_parameter(in);
  run.in.tf = real_parameter(in);
  const std::string_view record(reinterpret_cast<const char*>(in.rest()), in.rest_size());
  folder.write(std::string("entrada/") + kRecordName, std::string(record));

  Output log = Output::memory();
  Output screen = Output::memory();
  std::istringstream keyboard;
  Console console{screen, keyboard};
  const InFolder inside(folder);
  try {
    count_record(run, log, console);
    create_series(run, log);
    read_record(run, log);
    check_complete(run, log, lines_of(record));
    const std::size_t log_before = log.contents().size();
    read_pressure_channel(run, log, console);
    check_pressure(run, log, log_before);
    note(run.pc.present ? "complete with pressure" : "complete");
  } catch (const FileError& e) {
    note("FileError", e.what());
    if (e.path != kRecordPath || e.line < 1) std::abort();
    if (e.kind != FileError::Kind::ended_early && e.kind != FileError::Kind::unreadable) {
      std::abort();
    }
  } catch (const CaseError& e) {
    note("CaseError", e.what());
    if (std::string_view(e.what()).empty()) std::abort();
  } catch (const FatalStop&) {
    note("FatalStop");
    if (run.in.nmax < 0 || lines_of(record) < run.in.nmax) std::abort();
    if (screen.contents().find("Numero maximo de linhas atingido") == std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
