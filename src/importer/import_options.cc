/*
 * Checks the import's options against one another and builds the propellant grain they describe.
 * import_options_fault tests the groups of options in a fixed order and returns the first fault as
 * a Portuguese sentence. It and grain_of both read a segment through parse_segment, so a text the
 * check accepts is one the build can use. grain_of gives no reason when it yields no grain; the
 * reasons come from the check, which looks at the raw options first and can name the one at fault.
 */
#include "importer/import_options.h"

#include <cmath>
#include <cstdlib>

#include "core/message_text.h"

namespace korvel {

namespace {

// The grain's options in the order of grain_fault's values (1 N ... 6 E).
constexpr const char* kGrainOptions[] = {
    "--graos", "--diametro-grao", "--nucleo", "--comprimento-grao", "--densidade", "--inibidas"};

// The five options of the grain that are not given, "" when all are (or none is).
std::string missing_grain_options(const GrainOptions& g) {
  // Same order as the first five names of kGrainOptions, since k indexes both. E is left out
  // because it has a default.
  const bool given[] = {g.N.has_value(), g.D.has_value(), g.d0.has_value(), g.L0.has_value(),
                        g.rho.has_value()};
  std::string missing;
  int count = 0;
  for (int k = 0; k < 5; ++k) {
    if (given[k]) continue;
    missing += (missing.empty() ? "" : ", ") + std::string(kGrainOptions[k]);
    ++count;
  }
  // E alone counts as a grain begun, so all five names are then listed. With only N and D given
  // the result is "faltam --nucleo, --comprimento-grao, --densidade".
  if (count == 0 || (count == 5 && !g.E)) return "";
  return (count == 1 ? "falta " : "faltam ") + missing;
}

constexpr const char* kSegmentOption = "--segmento";

// The options of identical segments given beside --segmento, "" for none.
std::string beside_segments(const GrainOptions& g) {
  // The false holds rho's place: --densidade belongs with segments, but the indexes must still
  // match kGrainOptions.
  const bool given[] = {g.N.has_value(),  g.D.has_value(), g.d0.has_value(),
                        g.L0.has_value(), false,           g.E.has_value()};
  for (int k = 0; k < 6; ++k)
    if (given[k]) return kGrainOptions[k];
  return "";
}

}  // namespace

bool parse_segment(const std::string& text, Segment& segment) {
  // Each comma opens a field, even an empty one: "1,2,3," has four, and the empty last one is
  // refused below as E.
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (fields.size() != 3 && fields.size() != 4) return false;
  double v[3];
  for (int k = 0; k < 3; ++k) {
    const std::string& f = fields[static_cast<std::size_t>(k)];
    char* end = nullptr;
    v[k] = std::strtod(f.c_str(), &end);
    // strtod stops at what it cannot read, so "0.05m" fails the end test. An empty field would
    // pass that test and needs its own; isfinite refuses "inf", "nan" and an overflow such as
    // 1e999.
    if (f.empty() || end != f.c_str() + f.size() || !std::isfinite(v[k])) return false;
  }
  int32_t E = 0;
  if (fields.size() == 4) {
    const std::string& f = fields[3];
    if (f.size() != 1 || f[0] < '0' || f[0] > '9') return false;
    E = f[0] - '0';
  }
  // Written only once all fields have passed, so a false result leaves the caller's segment as it
  // was.
  segment = {v[0], v[1], v[2], E};
  return true;
}

MotorFile unknown_motor() {
  MotorFile m;
  m.diameter = m.length = m.loaded_mass = NAN;
  m.delays.clear();
  m.maker.clear();
  return m;
}

// With segments, the options of identical segments are not looked at here; import_options_fault
// reports that clash.
std::optional<Grain> grain_of(const ImportOptions& o) {
  const GrainOptions& g = o.grain;
  if (!g.segments.empty()) {
    if (!g.rho) return std::nullopt;
    std::vector<Segment> segments;
    for (const std::string& text : g.segments) {
      Segment s;
      if (!parse_segment(text, s)) return std::nullopt;
      segments.push_back(s);
    }
    return segmented_grain(std::move(segments), *g.rho);
  }
  if (!g.N || !g.D || !g.d0 || !g.L0 || !g.rho) return std::nullopt;
  return Grain{*g.N, *g.D, *g.d0, *g.L0, *g.rho, g.E.value_or(0)};
}

std::string import_options_fault(const ImportOptions& o) {
  if (!o.formula.empty() && !o.formula_file.empty())
    return "--formula e --formula-arquivo nao vao juntos";
  if (!o.calibration.empty()) {
    const char* converts = ": a calibracao ja converte as leituras em N";
    if (o.counts_factor) return std::string("--calibracao e --fator nao vao juntas") + converts;
    if (!o.force_unit.empty())
      return std::string("--calibracao e --unidade-empuxo nao vao juntas") + converts;
    if (o.invert)
      return "--calibracao e --inverter nao vao juntas: a calibracao ja da o sinal da forca";
    // u_scale is NaN until given, and NaN > 0 is false, so an absent option raises no fault.
    if (o.u_scale > 0)
      return "--calibracao e --incerteza-carga nao vao juntas: com a calibracao a incerteza da "
             "escala vem do arquivo .cal";
  }
  if (o.folder.empty()) return "--pasta \"\": o nome da pasta do ensaio esta vazio";
  if (o.Dg && o.De && *o.De < *o.Dg)
    return "--saida " + message_number(*o.De) + " m e menor que --garganta " +
           message_number(*o.Dg) +
           " m: a saida da tubeira nao pode ser mais estreita que a garganta";
  if (!o.grain.segments.empty()) {
    if (const std::string other = beside_segments(o.grain); !other.empty())
      return std::string(kSegmentOption) + " e " + other +
             " nao vao juntas: com --segmento cada segmento tem a sua linha (D,d0,L0[,E])";
    for (const std::string& text : o.grain.segments) {
      Segment s;
      if (!parse_segment(text, s))
        return "valor invalido para --segmento: " + text +
               ": sao D,d0,L0 ou D,d0,L0,E (metros; E as faces inibidas, 0, 1 ou 2)";
    }
    if (!o.grain.rho) return "o grao de --segmento pede --densidade";
  }
  if (const std::string missing =
          o.grain.segments.empty() ? missing_grain_options(o.grain) : std::string();
      !missing.empty())
    return "o grao pede --graos, --diametro-grao, --nucleo, --comprimento-grao e --densidade "
           "juntas: " +
           missing;
  // By now a partial grain or a bad segment text has returned, so no grain here means that none
  // was asked for.
  if (const std::optional<Grain> g = grain_of(o)) {
    const GrainFault fault = grain_fault(*g);
    // fault.segment counts from 1, with 0 for a fault of no single segment. This test goes first,
    // or the next would name an option the user did not give.
    if (fault.value != 0 && fault.segment != 0)
      return "valor invalido para --segmento " +
             o.grain.segments[static_cast<std::size_t>(fault.segment - 1)] + " (segmento " +
             std::to_string(fault.segment) + "): " + fault.why;
    if (fault.value != 0)
      return "valor invalido para " + std::string(kGrainOptions[fault.value - 1]) + ": " +
             fault.why;
    // Finite factors can still overflow when multiplied: 1e200 squared is past a double's limit.
    if (!std::isfinite(grain_mass(*g)))
      return g->segments.empty() ? "a massa da geometria do grao nao cabe num numero "
                                   "(--diametro-grao, --comprimento-grao, --densidade)"
                                 : "a massa da geometria do grao nao cabe num numero "
                                   "(--segmento, --densidade)";
    if (const GrainFault size = grain_size_fault(*g); size.value != 0)
      return size.segment ? "valor invalido para --segmento (segmento " +
                                std::to_string(size.segment) + "): " + size.why
                          : "valor invalido para " + std::string(kGrainOptions[size.value - 1]) +
                                ": " + size.why;
  }
  const MotorFile& m = o.motor.motor;
  const std::pair<const char*, const std::string*> words[] = {
      {"--retardos", &m.delays},         {"--fabricante", &m.maker},
      {"--estojo", &m.estojo},           {"--tipo-propelente", &m.tipo_propelente},
      {"--data-ensaio", &m.data_ensaio}, {"--hora-ensaio", &m.hora_ensaio}};
  for (const auto& [option, word] : words) {
    // An option not given is "" and passes all these tests. A lone "*" is refused because it marks
    // an unknown field in the motor file.
    const bool blank = word->find_first_of(" \t\r\n'\",/") != std::string::npos;
    if (blank || word->starts_with(";") || *word == "*")
      return "valor invalido para " + std::string(option) +
             ": uma palavra sem brancos, virgulas, barras ou aspas, que nao comece por ;";
  }
  if (m.operador.find_first_of("\r\n") != std::string::npos || m.operador == "*")
    return "valor invalido para --operador: um texto de uma linha";
  return "";
}

}  // namespace korvel
