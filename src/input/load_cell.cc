#include "input/load_cell.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "core/errors.h"
#include "core/parallel_rows.h"
#include "core/paths.h"
#include "core/read_file.h"
#include "input/regular_record.h"
#include "text/layout.h"
#include "text/list_input.h"

namespace korvel {

namespace {

// Line ends in at most 255 bytes, summed in bytes so that the loop vectorises.
std::uint8_t line_ends_in(const char* p, std::size_t n) {
  std::uint8_t count = 0;
  for (std::size_t k = 0; k < n; ++k) count = static_cast<std::uint8_t>(count + (p[k] == '\n'));
  return count;
}

}  // namespace

int32_t count_lines(std::string_view bytes, int32_t limit) {
  if (limit <= 0) return 0;
  constexpr std::size_t kChunk = 255;
  int64_t line_ends = 0;
  for (std::size_t pos = 0; pos < bytes.size() && line_ends < limit; pos += kChunk) {
    line_ends += line_ends_in(bytes.data() + pos, std::min(kChunk, bytes.size() - pos));
  }
  if (line_ends >= limit) return limit;
  // A last line without its line end counts too.
  const int64_t lines = line_ends + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
  return static_cast<int32_t>(std::min<int64_t>(lines, limit));
}

void count_record(Run& run, Output& log, Console& console) {
  const int32_t nmax = run.in.nmax;
  run.rec.bytes = read_file(input_path(run.in.original));
  const int32_t lines = count_lines(run.rec.bytes, nmax);
  // Every one of the nmax lines was there: the record is too long for the case (nmax = 0
  // always stops, a negative nmax counts nothing).
  if (nmax >= 0 && lines >= nmax) {
    write_list(console.screen, {"ERRO"});
    write_list(console.screen, {"Numero maximo de linhas atingido"});
    write_list(console.screen,
               {"Sugestao: aumento o numero maximo de pontos para a curva de empuxo"});
    pause_and_stop(console, kPausePrompt);
  }
  run.rec.nc = nmax >= 0 ? lines : 0;
  write_list(log, {"Numero de linhas: ", run.rec.nc});
}

void create_series(Run& run, Output& log) {
  // clang-format off
  write_message(log, "Vai alocar mem\xF3" "ria para os vetores");
  // clang-format on
  const int32_t nc = run.rec.nc;
  Samples& s = run.s;
  for (Series* x : {&s.t, &s.F, &s.FP, &s.fm, &s.c_inst, &s.P0, &s.FQML, &s.rq}) {
    *x = Series(nc);
  }
}

namespace {

// Reads sample i into t and F.
void read_sample(Run& run, ListReader& file, int32_t i) {
  double stamp_and_force[2];
  file.read_reals(stamp_and_force, 2);
  store_record_sample(run, i, stamp_and_force);
}

// The window indices of the case-file times: the last samples with t <= ti and t <= tf among
// the first n.
void find_window(Run& run, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    const double t = run.s.t(i);
    if (run.in.ti >= t) run.win.i_ti = i;
    if (run.in.tf >= t) run.win.i_tf = i;
  }
}

// The end of the file came before nc samples: some line held fewer than two numbers.
[[noreturn]] void ended_early(const ListReader& file, const FileError& e) {
  const long short_line = file.first_short_line();
  if (short_line == 0) throw e;
  throw FileError(e.path, e.line, e.kind, e.text,
                  "a linha " + std::to_string(short_line) +
                      " tem menos de dois numeros, em branco ou so com um; "
                      "cada linha do registro deve ter t e F");
}

}  // namespace

void read_record(Run& run, Output& log) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar o c\xE1" "lculo de tq, fm, dt, Ag e Ae");
  // clang-format on
  run.rec.dt = 1.0 / static_cast<double>(run.in.w);
  // clang-format off
  write_message(log, "Vai iniciar a leitura de t e F do arquivo original da c\xE9" "lula de carga");
  // clang-format on
  write_message(log, " ponto    t (s)      F (N)");
  const std::string path = input_path(run.in.original);
  // The bytes the counting read stay for the pass over the pressure channel.
  const std::string& bytes = run.rec.bytes;
  // The samples are read first and listed after; a sample that cannot be read ends the listing
  // after the last one read, as if each row were written when its sample is read.
  int32_t read = 0;
  std::exception_ptr failure;
  if (read_regular_record(run, bytes)) {
    read = run.rec.nc;
  } else {
    ListReader file(path, bytes);
    try {
      for (; read < run.rec.nc; ++read) read_sample(run, file, read + 1);
    } catch (const FileError& e) {
      failure = std::current_exception();
      if (e.kind == FileError::Kind::ended_early) {
        try {
          ended_early(file, e);
        } catch (const FileError&) {
          failure = std::current_exception();
        }
      }
    }
  }
  find_window(run, read);
  static const Layout row("(I5,3X,F12.7,1PE15.7)");
  write_rows(log, 1, read, [&run](Output& rows, int64_t i) {
    const auto k = static_cast<int32_t>(i);
    write_record(rows, row, {k, run.s.t(k), run.s.F(k)});
  });
  if (failure) std::rethrow_exception(failure);
  // clang-format off
  write_message(log, "Terminou a leitura de t e F do arquivo original da c\xE9" "lula de carga");
  // clang-format on
}

}  // namespace korvel
