/*
 * Reads, checks, writes and measures the propellant grain. read_grain_file picks one of two
 * layouts by the first word; either way the values pass the grain checks before the size limits,
 * and a fault becomes a FileError. grain_file_text writes the same two layouts, so its order of
 * values and the readers' must change together. An empty segments vector means identical segments,
 * and the web and mass functions branch on that; they check nothing themselves and count on a
 * grain that passed grain_fault.
 */
#include "input/grain_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "core/constants.h"
#include "core/errors.h"
#include "core/message_text.h"
#include "core/output.h"
#include "core/paths.h"
#include "input/input_writer.h"
#include "text/csv.h"
#include "text/list_input.h"
#include "text/number_format.h"

namespace korvel {

namespace {

std::string metres(double x) { return plain_number(x, 6) + " m"; }

constexpr char kSegmentsWord[] = "segmentos";

// The fault of one segment's values (value 2 D, 3 d0, 4 L0, 6 E).
GrainFault segment_fault(const Segment& s) {
  // Written as !(x > 0) rather than x <= 0 so that a NaN, which fails every comparison, is refused
  // as well; the other tests here follow the same pattern.
  if (!(s.D > 0)) return {2, "o diametro externo D = " + metres(s.D) + " deve ser positivo"};
  if (!(s.d0 > 0 && s.d0 < s.D))
    return {3, "o nucleo d0 = " + metres(s.d0) + " deve ser positivo e menor que o diametro D = " +
                   metres(s.D) + ": nao e um grao BATES"};
  if (!(s.L0 > 0)) return {4, "o comprimento L0 = " + metres(s.L0) + " deve ser positivo"};
  if (!(s.E >= 0 && s.E <= 2))
    return {6, "E = " + std::to_string(s.E) + ": as faces inibidas por segmento sao 0, 1 ou 2"};
  return {};
}

// The rows of a grain of segments that differ, after the word on its first line.
Grain read_segment_rows(ListReader& f, const std::string& path) {
  const int32_t N = f.read_integer();
  if (!(N >= 1))
    throw FileError(path, f.line(), FileError::Kind::refused,
                    "N = " + std::to_string(N) + ": o grao precisa de ao menos um segmento");
  const double rho = f.read_real();
  if (!(rho > 0))
    throw FileError(path, f.line(), FileError::Kind::refused,
                    "a densidade rho = " + plain_number(rho, 6) + " kg/m3 deve ser positiva");
  std::vector<Segment> segments;
  for (int32_t j = 0; j < N; ++j) {
    double v[4];
    // The fourth value arrives as a double because it shares the row with three lengths. It is
    // compared with 0, 1 and 2 before the cast below, which would otherwise turn 1.5 into 1
    // without a word.
    f.read_reals(v, 4);
    Segment s{v[0], v[1], v[2], 0};
    if (!(v[3] == 0 || v[3] == 1 || v[3] == 2))
      throw FileError(path, f.line(), FileError::Kind::refused,
                      "segmento " + std::to_string(j + 1) + ": E = " + plain_number(v[3], 6) +
                          ": as faces inibidas por segmento sao 0, 1 ou 2");
    s.E = static_cast<int32_t>(v[3]);
    // Checked row by row, while f.line() still belongs to the segment at fault.
    const GrainFault fault = segment_fault(s);
    if (fault.value != 0)
      throw FileError(path, f.line(), FileError::Kind::refused,
                      "segmento " + std::to_string(j + 1) + ": " + fault.why);
    segments.push_back(s);
  }
  const Grain g = segmented_grain(std::move(segments), rho);
  if (const GrainFault size = grain_size_fault(g); size.value != 0)
    throw FileError(
        path, 0, FileError::Kind::refused,
        (size.segment ? "segmento " + std::to_string(size.segment) + ": " : "") + size.why);
  return g;
}

double segment_area_factor(const Segment& s) { return kQuarterPi * (s.D * s.D - s.d0 * s.d0); }

}  // namespace

Grain segmented_grain(std::vector<Segment> segments, double rho) {
  Grain g;
  g.N = static_cast<int32_t>(segments.size());
  // The first segment is copied into the single fields before the vector is moved away below. An
  // empty vector leaves N = 0, which grain_fault refuses as value 1.
  if (!segments.empty()) {
    g.D = segments.front().D;
    g.d0 = segments.front().d0;
    g.L0 = segments.front().L0;
    g.E = segments.front().E;
  }
  g.rho = rho;
  g.segments = std::move(segments);
  return g;
}

std::vector<Segment> segments_of(const Grain& g) {
  if (!g.segments.empty()) return g.segments;
  // A negative N would become a huge size_t, so it is raised to 0 and gives an empty list.
  return std::vector<Segment>(static_cast<std::size_t>(std::max(g.N, 0)),
                              Segment{g.D, g.d0, g.L0, g.E});
}

std::string grain_file_path() { return input_path(kGrainFileName); }

GrainFault grain_fault(const Grain& g) {
  if (!g.segments.empty()) {
    // Segments are tested from the head end and the first fault wins; the density, common to them
    // all, comes last with segment 0. If the second segment has d0 >= D, the result is value 3,
    // segment 2.
    for (std::size_t j = 0; j < g.segments.size(); ++j) {
      GrainFault fault = segment_fault(g.segments[j]);
      if (fault.value == 0) continue;
      fault.segment = static_cast<int>(j + 1);
      return fault;
    }
    if (!(g.rho > 0))
      return {5, "a densidade rho = " + plain_number(g.rho, 6) + " kg/m3 deve ser positiva"};
    return {};
  }
  if (!(g.N >= 1))
    return {1, "N = " + std::to_string(g.N) + ": o grao precisa de ao menos um segmento"};
  if (!(g.D > 0)) return {2, "o diametro externo D = " + metres(g.D) + " deve ser positivo"};
  if (!(g.d0 > 0 && g.d0 < g.D))
    return {3, "o nucleo d0 = " + metres(g.d0) + " deve ser positivo e menor que o diametro D = " +
                   metres(g.D) + ": nao e um grao BATES"};
  if (!(g.L0 > 0)) return {4, "o comprimento L0 = " + metres(g.L0) + " deve ser positivo"};
  if (!(g.rho > 0))
    return {5, "a densidade rho = " + plain_number(g.rho, 6) + " kg/m3 deve ser positiva"};
  if (!(g.E >= 0 && g.E <= 2))
    return {6, "E = " + std::to_string(g.E) + ": as faces inibidas por segmento sao 0, 1 ou 2"};
  return {};
}

GrainFault grain_size_fault(const Grain& g) {
  // Sizes typed in millimetres where metres are asked give a grain of thousands of tonnes.
  const char* in_metres = " m passa de 10 m: os tamanhos do grao sao em metros, nao em milimetros";
  // The limits are strict: 1000 segments or exactly 10 m still pass. d0 has no test of its own
  // because grain_fault, run first, has already held it below D.
  if (g.N > 1000) return {1, "N = " + std::to_string(g.N) + ": mais de 1000 segmentos"};
  for (std::size_t j = 0; j < g.segments.size(); ++j) {
    const Segment& s = g.segments[j];
    const int segment = static_cast<int>(j + 1);
    if (s.D > 10) return {2, "o diametro externo D = " + message_number(s.D) + in_metres, segment};
    if (s.L0 > 10) return {4, "o comprimento L0 = " + message_number(s.L0) + in_metres, segment};
  }
  // For a grain from segmented_grain these fields repeat the first segment, already tested above,
  // so the two tests matter for identical segments.
  if (g.D > 10) return {2, "o diametro externo D = " + message_number(g.D) + in_metres};
  if (g.L0 > 10) return {4, "o comprimento L0 = " + message_number(g.L0) + in_metres};
  return {};
}

std::optional<Grain> read_grain_file(const std::string& path) {
  std::error_code ignored;
  // The error_code overload does not throw: a path whose status cannot be found out counts as no
  // file.
  if (!std::filesystem::exists(path, ignored)) return std::nullopt;
  ListReader f = ListReader::open(path);
  {
    // A second reader over the same bytes tries the first word, so f still stands at the start
    // when the file turns out to begin with N.
    ListReader first(path, f.bytes());
    // std::size counts the terminating zero, so the limit is 10 for a word of nine letters, which
    // leaves a longer word room to differ.
    if (first.read_text(std::size(kSegmentsWord)) == kSegmentsWord)
      return read_segment_rows(first, path);
  }
  Grain g;
  // lines[i] keeps the line of value i + 1 in GrainFault's numbering, so the reads must stay in
  // that order: a fault in d0 is value 3 and is reported at lines[2].
  long lines[6];
  g.N = f.read_integer();
  lines[0] = f.line();
  g.D = f.read_real();
  lines[1] = f.line();
  g.d0 = f.read_real();
  lines[2] = f.line();
  g.L0 = f.read_real();
  lines[3] = f.line();
  g.rho = f.read_real();
  lines[4] = f.line();
  g.E = f.read_integer();
  lines[5] = f.line();
  GrainFault fault = grain_fault(g);
  if (fault.value == 0) fault = grain_size_fault(g);
  if (fault.value != 0)
    throw FileError(path, lines[fault.value - 1], FileError::Kind::refused, fault.why);
  return g;
}

std::string grain_file_text(const Grain& g) {
  if (!g.segments.empty()) {
    std::string text =
        input_line(kSegmentsWord, "grao de segmentos BATES diferentes, da cabeca ao bocal") +
        input_line(std::to_string(g.segments.size()), "N - numero de segmentos") +
        input_line(csv_number(g.rho), "rho - densidade do propelente (kg/m3)");
    // One row per segment in the order read_segment_rows takes its four values.
    for (std::size_t j = 0; j < g.segments.size(); ++j) {
      const Segment& s = g.segments[j];
      text += input_line(csv_number(s.D) + " " + csv_number(s.d0) + " " + csv_number(s.L0) + " " +
                             std::to_string(s.E),
                         "segmento " + std::to_string(j + 1) + ": D, d0, L0 (m), E faces inibidas");
    }
    return text;
  }
  return input_line(std::to_string(g.N), "N - numero de segmentos do grao BATES") +
         input_line(csv_number(g.D), "D - diametro externo dos segmentos (m)") +
         input_line(csv_number(g.d0), "d0 - diametro do nucleo (m)") +
         input_line(csv_number(g.L0), "L0 - comprimento de cada segmento (m)") +
         input_line(csv_number(g.rho), "rho - densidade do propelente (kg/m3)") +
         input_line(std::to_string(g.E), "E - faces inibidas em cada segmento: 0, 1 ou 2");
}

void write_grain_file(const std::string& path, const Grain& g) {
  // The grain is written as it stands, so a caller checks it with grain_fault beforehand.
  Output out = Output::file(path);
  out.write_block(grain_file_text(g));
  out.close();
}

double segment_web(const Segment& s) {
  const double radial = (s.D - s.d0) / 2;
  // With both ends inhibited only the core burns, and leaving here also avoids dividing by 2 - E =
  // 0. Otherwise the length shrinks from 2 - E faces: D = 0.1, d0 = 0.04, L0 = 0.05 and E = 0 give
  // 0.03 radially and 0.025 along the axis, so the web is 0.025 m.
  if (s.E >= 2) return radial;
  return std::fmin(radial, s.L0 / static_cast<double>(2 - s.E));
}

double grain_web(const Grain& g) {
  if (!g.segments.empty()) {
    double web = 0;
    for (const Segment& s : g.segments) web = std::fmax(web, segment_web(s));
    return web;
  }
  // Identical segments burn out together, so one stands for all.
  return segment_web({g.D, g.d0, g.L0, g.E});
}

double grain_mass(const Grain& g) {
  if (!g.segments.empty()) {
    double volume = 0;
    for (const Segment& s : g.segments) volume += segment_area_factor(s) * s.L0;
    return g.rho * volume;
  }
  // Two segments with D = 0.1, d0 = 0.04, L0 = 0.15 and rho = 1800 give about 3.56 kg.
  return g.rho * (static_cast<double>(g.N) * kQuarterPi * (g.D * g.D - g.d0 * g.d0) * g.L0);
}

std::string mass_warning(double M, const Grain& g) {
  const double mg = grain_mass(g);
  // Relative to the geometry's mass, positive when M is the heavier; a grain that passed
  // grain_fault keeps the divisor above zero. With mg = 0.5 kg, M = 0.508 differs by 1.6 % and
  // stays silent, while M = 0.515 differs by 3 % and warns.
  const double difference = (M - mg) / mg;
  if (std::fabs(difference) <= kMassTolerance) return "";
  return "AVISO: a massa de propelente M = " + plain_number(1000 * M, 6) + " g difere " +
         plain_number(100 * difference, 3) + " % da massa da geometria do grao, " +
         plain_number(1000 * mg, 6) + " g (verifique a massa e as dimensoes do grao)";
}

}  // namespace korvel
