/*
 * Extracts the third column of the kept record bytes and decides whether the run has a measured
 * pressure. read_pressure_channel takes the bytes, has scan_third_numbers fill a series, in chunks
 * when record_readers gives two or more, and stores it in run.pc only when all nc lines gave a
 * number. The counting and reading steps must already have left nc and the bytes in run.rec.
 */
#include "input/pressure_channel.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "input/regular_record.h"
#include "text/layout.h"
#include "text/list_input.h"

namespace korvel {

namespace {

bool is_gap(char c) { return c == ' ' || c == '\t' || c == ','; }
bool ends_value(char c) { return is_gap(c) || c == '/'; }

// The lines of one chunk, from its first sample on.
int32_t scan_chunk(std::string_view bytes, int32_t count, double* Pm) {
  int32_t found = 0;
  std::size_t pos = 0;
  for (int32_t j = 0; j < count; ++j) {
    std::size_t end = bytes.size();
    if (pos < bytes.size()) {
      const void* lf = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
      if (lf) end = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data());
    } else {
      end = pos;
    }
    std::string_view line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    double P = NAN;
    if (third_number(line, P)) ++found;
    Pm[j] = P;
    pos = end + 1;
  }
  return found;
}

}  // namespace

// A run of gaps is one separator, and the first two values are passed over unparsed: "0.1, 25 3e5"
// gives 3e5, while "0.1 25 / 3e5" ends at the slash and has none.
bool third_number(std::string_view line, double& value) {
  std::size_t p = 0;
  for (int k = 1; k <= 3; ++k) {
    while (p < line.size() && is_gap(line[p])) ++p;
    if (p == line.size() || line[p] == '/') return false;
    const std::size_t start = p;
    while (p < line.size() && !ends_value(line[p])) ++p;
    if (k == 3) return parse_real(line.substr(start, p - start), value);
  }
  return false;
}

int32_t scan_third_numbers(std::string_view bytes, int32_t nc, double* Pm) {
  if (nc <= 0) return 0;
  const unsigned readers = record_readers(nc);
  if (readers < 2) return scan_chunk(bytes, nc, Pm);
  const std::vector<RecordChunk> chunks = split_record(bytes, nc, readers);
  std::atomic<int32_t> found{0};
  for_each_chunk(chunks, [&found, Pm](const RecordChunk& c) {
    // c.first counts samples from 1, so a chunk starting at sample 501 writes from Pm[500]; the
    // atomic sums the chunks' counts.
    if (c.count > 0) found += scan_chunk(c.bytes, c.count, Pm + c.first - 1);
  });
  return found;
}

void read_pressure_channel(Run& run, Output& log, Console& console) {
  // Moved into a local so that the record's memory goes on return, whichever way the function
  // leaves.
  const std::string bytes = std::exchange(run.rec.bytes, {});
  const int32_t nc = run.rec.nc;
  PressureChannel& pc = run.pc;
  Series Pm(nc);
  pc.lines = scan_third_numbers(bytes, nc, Pm.data());
  // Without nc > 0 an empty record would match 0 == 0 and count as having the channel.
  pc.present = nc > 0 && pc.lines == nc;
  if (pc.present) {
    pc.Pm = std::move(Pm);
    return;
  }
  // A record of t and F alone is ordinary and gets no warning.
  if (pc.lines == 0) return;
  // One line each, however long: the layout does not break it as a list-directed record would.
  static const Layout warning("(1X,A)");
  const std::string counts = std::to_string(pc.lines) + " de " + std::to_string(nc);
  write_record(console.screen, warning,
               {"AVISO: o registro tem o terceiro numero (pressao da camara) em so " + counts +
                " linhas; a pressao medida nao sera usada"});
  // clang-format off
  write_record(log, warning,
               {"AVISO: o registro tem o terceiro n\xFA" "mero (press\xE3" "o da c\xE2" "mara) em s\xF3 " +
                counts + " linhas; a press\xE3" "o medida n\xE3" "o ser\xE1 usada"});
  // clang-format on
}

}  // namespace korvel
