#include "reports/submission.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>

#include "analysis/certification.h"
#include "analysis/sea_level.h"
#include "core/file_set.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/read_file.h"
#include "core/run_date.h"
#include "core/sha256.h"
#include "core/trimmed.h"
#include "reports/eng_file.h"
#include "reports/html_page.h"
#include "reports/library_rules.h"
#include "text/csv.h"
#include "text/layout.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr int kDigits = 6;  // significant digits of the header fields
constexpr int kThrustDecimals = 3;
constexpr char kCrLf[] = "\r\n";

// x with d decimals, never in exponent form ("NaN" and "Infinity" as the fields write them).
// The same appended to out, at least width characters (blanks before it).
void append_decimal(std::string& out, double x, int d, std::size_t width = 0) {
  if (!std::isfinite(x)) {
    out += plain_number(x, 1);
    return;
  }
  char field[400];  // a double's integer digits (309 at most) and the decimals
  const auto r = std::to_chars(field, field + sizeof field, x, std::chars_format::fixed, d);
  std::string_view text(field, static_cast<std::size_t>(r.ptr - field));
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos)
    text.remove_prefix(1);
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

std::string decimal_text(double x, int d) {
  std::string text;
  append_decimal(text, x, d);
  return text;
}

// What the files say and warn of, worked out once for all of them.
struct Sheet {
  std::string stem;
  std::string designation;
  std::string diameter, length, delays, M, total, maker;  // the .eng header's fields
  double diameter_mm = 0, length_mm = 0, loaded_kg = 0;
  std::string type = "single-use";
  std::string stand_name;  // the stand file
  uint64_t stand_size = 0;
  std::string stand_sha256;
  bool budget = false;                // the uncertainty budget is complete
  std::vector<std::string> warnings;  // ASCII, without the word AVISO
};

std::string or_unknown(const std::string& text, const char* what) {
  return text.empty() ? std::string(what) : ascii_text(text);
}

// The stand file's name, size and digest: the import's note of it, or the record itself.
void stand_file(const Run& run, Sheet& s) {
  if (run.notes.source_given) {
    s.stand_name = run.notes.source_name;
    s.stand_size = run.notes.source_size;
    s.stand_sha256 = run.notes.source_sha256;
  } else {
    // The record, read in blocks: a long one need not be held whole a second time.
    const std::string path = input_path(run.in.original);
    std::ifstream in(fs_path(path), std::ios::binary);
    if (!in) read_file(path);  // throws FileError with the cause
    Sha256 sha;
    std::string block(1 << 20, '\0');
    while (in) {
      in.read(block.data(), static_cast<std::streamsize>(block.size()));
      const std::size_t got = static_cast<std::size_t>(in.gcount());
      sha.update(std::string_view(block.data(), got));
      s.stand_size += got;
    }
    if (in.bad()) read_file(path);
    s.stand_name = std::string(trimmed(run.in.original));
    s.stand_sha256 = hex_digits(sha.finish());
  }
}

Sheet make_sheet(const Run& run) {
  Sheet s;
  const MotorFile& m = run.motor;
  s.stem = motor_stem(run);
  s.designation = designation(run.cert);
  s.budget = run.unc.present && !run.unc.Itc.partial() && !run.unc.Fmed5.partial() &&
             std::isfinite(run.unc.Itc.U) && std::isfinite(run.unc.Fmed5.U);
  const auto least = [&](double value, double floor, const char* what) {
    if (value >= floor) return value;
    s.warnings.push_back(
        std::string(what) + " nao informado: escrito " + plain_number(floor, kDigits) +
        " mm, o menor valor que a biblioteca de curvas aceita (" + motor_file_path() + ")");
    return floor;
  };
  s.diameter_mm = least(m.diameter, 1, "diametro do estojo");
  s.length_mm = least(m.length, 1, "comprimento do estojo");
  s.diameter = plain_number(s.diameter_mm, kDigits);
  s.length = plain_number(s.length_mm, kDigits);
  const bool delays = delays_field(m.delays);
  s.delays = delays ? m.delays : "P";
  if (!delays)
    s.warnings.push_back("os retardos '" + ascii_text(m.delays) +
                         "' nao sao d-d-d nem P: escrito P");
  s.M = plain_number(run.in.M, kDigits);
  s.loaded_kg = m.loaded_mass < run.in.M ? run.in.M : m.loaded_mass;  // NaN-safe: kept
  if (!m.given)
    s.warnings.push_back("os campos do motor que " + motor_file_path() +
                         " nao da foram escritos com os valores padrao (massa total = M, "
                         "retardos P, fabricante korvel)");
  if (m.loaded_mass < run.in.M)
    s.warnings.push_back(
        "a massa total e menor que a massa de propelente: escrita a de propelente");
  s.total = plain_number(s.loaded_kg, kDigits);
  s.maker = ascii_text(m.maker);
  if (m.tipo_motor.empty()) {
    s.warnings.push_back("tipo do motor nao informado: escrito single-use no .rse");
  } else {
    s.type = m.tipo_motor;
  }
  if (!(run.in.De > 0)) s.warnings.push_back("diametro de saida da tubeira nao informado");
  const struct {
    bool missing;
    const char* what;
  } fields[] = {{m.operador.empty(), "operador nao informado"},
                {m.estojo.empty(), "codigo do estojo nao informado"},
                {m.tipo_propelente.empty(), "tipo de propelente nao informado"},
                {m.data_ensaio.empty(), "data do ensaio nao informada"},
                {m.hora_ensaio.empty(), "hora do ensaio nao informada"},
                {std::isnan(m.altitude), "altitude do local nao informada"},
                {std::isnan(m.temperatura), "temperatura do motor nao informada"},
                {std::isnan(m.massa_final), "massa apos a queima nao informada"}};
  for (const auto& f : fields)
    if (f.missing) s.warnings.push_back(std::string(f.what) + " (" + motor_file_path() + ")");
  if (!run.sea.present)
    s.warnings.push_back(
        "sem a pressao do local (ou a altitude) e o diametro de saida, as figuras nao foram "
        "corrigidas ao nivel do mar");
  if (!s.budget)
    s.warnings.push_back("sem o orcamento de incerteza completo, as figuras nao levam U");
  stand_file(run, s);
  return s;
}

std::string comment(const std::string& text) { return "; " + text + kCrLf; }

std::string eng_head(const Run& run, const Sheet& s, const std::string& what) {
  const Certification& c = run.cert;
  std::string out;
  out += comment(ascii_text(trimmed(run.in.titulo)));
  out += comment("caso " + ascii_text(trimmed(run.in.caso)));
  out += comment("korvel " KORVEL_VERSION ": " + what);
  std::string date = or_unknown(run.motor.data_ensaio, "nao informada");
  if (!run.motor.hora_ensaio.empty()) date += " " + ascii_text(run.motor.hora_ensaio);
  out += comment("data do ensaio: " + date + "; avaliado em " + run_date_text());
  out += comment("bancada: arquivo " + ascii_text(s.stand_name) + ", operador " +
                 or_unknown(run.motor.operador, "nao informado"));
  out += comment("taxa de amostragem: " + std::to_string(run.in.w) + " Hz");
  std::string It = "It = " + plain_number(c.It_total, kDigits + 1) + " N.s medido no local";
  if (s.budget) It += ", U = " + plain_number(run.unc.Itc.U, 2) + " N.s (k = 2)";
  out += comment(It);
  if (run.sea.present) {
    out += comment("ao nivel do mar (101.325 kPa; no local " +
                   plain_number(run.sea.p_site / 1000, kDigits) +
                   " kPa): It = " + plain_number(run.sea.It_total, kDigits + 1) + " N.s, Fmed = " +
                   plain_number(run.sea.Favg, kDigits + 1) + " N; a curva e a medida no local");
  }
  out += comment("tubeira: garganta " + plain_number(run.in.Dg * 1000, kDigits) + " mm, saida " +
                 (run.in.De > 0 ? plain_number(run.in.De * 1000, kDigits) + " mm"
                                : std::string("nao informada")));
  out += s.designation + " " + s.diameter + " " + s.length + " " + s.delays + " " + s.M + " " +
         s.total + " " + s.maker + kCrLf;
  return out;
}

void append_point(std::string& out, const CurvePoint& p, int time_decimals) {
  out += "   ";
  append_decimal(out, p.t, time_decimals);
  out += ' ';
  append_decimal(out, p.F, kThrustDecimals);
  out += kCrLf;
}

std::string eng_text(const Run& run, const Sheet& s, const std::vector<CurvePoint>& points,
                     const std::string& what) {
  std::string out = eng_head(run, s, what);
  const int d = time_decimals(run.rec.dt);
  for (const CurvePoint& p : points) append_point(out, p, d);
  return out;
}

// A large file written in pieces: each piece goes to the file and to its digest as it is made.
class Pieces {
 public:
  explicit Pieces(Output& out) : out_(out) {}
  std::string& text() { return piece_; }
  // Hands the piece on once it is large.
  void maybe_hand_on() {
    if (piece_.size() >= kPiece) hand_on();
  }
  void hand_on() {
    sha_.update(piece_);
    out_.write_block(piece_);
    piece_.clear();
  }
  std::string digest() {
    hand_on();
    return hex_digits(sha_.finish());
  }

 private:
  static constexpr std::size_t kPiece = 1 << 20;
  Output& out_;
  Sha256 sha_;
  std::string piece_;
};

// Each line of text (ended with CR LF) to the check.
void check_lines(EngCheck& check, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    check.line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

std::string rse_text(const Run& run, const Sheet& s, const std::vector<CurvePoint>& given) {
  const Certification& c = run.cert;
  const double propWt = run.in.M * 1000;
  const int d = time_decimals(run.rec.dt);
  struct Shown {
    std::string t, F;
    double t_value, F_value;
  };
  std::vector<Shown> points = {{"0", "0", 0.0, 0.0}};
  for (const CurvePoint& p : given) {
    Shown sh{decimal_text(p.t, d), decimal_text(p.F, kThrustDecimals), 0.0, 0.0};
    sh.t_value = std::strtod(sh.t.c_str(), nullptr);
    sh.F_value = std::strtod(sh.F.c_str(), nullptr);
    points.push_back(sh);
  }
  std::vector<double> delivered(points.size(), 0.0);
  for (std::size_t k = 1; k < points.size(); ++k)
    delivered[k] = delivered[k - 1] + 0.5 * (points[k - 1].F_value + points[k].F_value) *
                                          (points[k].t_value - points[k - 1].t_value);
  const double total = delivered.back();
  std::string delays = s.delays;
  std::replace(delays.begin(), delays.end(), '-', ',');
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  out += "<engine-database>\r\n  <engine-list>\r\n    <engine";
  out += attribute("mfg", html_text(s.maker));
  out += attribute("code", html_text(s.designation));
  out += attribute("Type", s.type);
  out += attribute("dia", s.diameter);
  out += attribute("len", s.length);
  out += attribute("initWt", plain_number(s.loaded_kg * 1000, 7));
  out += attribute("propWt", plain_number(propWt, 7));
  out += attribute("delays", delays);
  out += attribute("Itot", plain_number(c.It_total, 7));
  out += attribute("avgThrust", plain_number(c.Favg, 7));
  out += attribute("peakThrust", plain_number(c.Fpk, 7));
  out += attribute("burn-time", plain_number(c.tb, 8));
  if (run.motor.loaded_mass_given)
    out += attribute("massFrac", plain_number(propWt / (s.loaded_kg * 1000) * 100, 7));
  out += attribute("Isp", plain_number(c.Is, 7));
  out += attribute("throatDia", plain_number(run.in.Dg * 1000, 7));
  if (run.in.De > 0) out += attribute("exitDia", plain_number(run.in.De * 1000, 7));
  out += attribute("auto-calc-mass", "0");
  out += attribute("auto-calc-cg", "0");
  out += ">\r\n      <comments>";
  std::string text = ascii_text(trimmed(run.in.titulo)) + "; caso " +
                     ascii_text(trimmed(run.in.caso)) + "; korvel " KORVEL_VERSION ": " +
                     std::to_string(points.size()) +
                     " pontos; m e a massa de propelente restante (g); medido no local";
  if (run.sea.present)
    text += "; ao nivel do mar: Itot " + plain_number(run.sea.It_total, 7) + " N.s, avgThrust " +
            plain_number(run.sea.Favg, 7) + " N";
  out += html_text(text);
  out += "</comments>\r\n      <data>\r\n";
  const std::string cg = decimal_text(s.length_mm / 2, 3);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double burnt = total > 0 ? delivered[k] / total : 0.0;
    out += "        <eng-data t=\"" + points[k].t + "\" f=\"" + points[k].F + "\" m=\"" +
           decimal_text(propWt * (1 - burnt), 3) + "\" cg=\"" + cg + "\"/>\r\n";
  }
  out += "      </data>\r\n    </engine>\r\n  </engine-list>\r\n</engine-database>\r\n";
  return out;
}

// A measure of the .DAT's header: always with a point ("250.0"), so that no reader takes it for
// one of the counts (points, rate, test length) the header's integers are.
std::string measure(double value, int digits) {
  std::string text = plain_number(value, digits);
  if (std::isfinite(value) && text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string star_or(double value, int digits) {
  return std::isfinite(value) ? measure(value, digits) : std::string("*");
}

std::string star_or(const std::string& text) {
  if (text.empty()) return "*";
  std::string out = ascii_text(text);
  return out;
}

// The date as the stand writes it, mm-dd-yyyy, from dd/mm/yyyy or yyyy-mm-dd; as given otherwise.
std::string stand_date(const std::string& date) {
  if (date.size() == 10 && date[2] == '/' && date[5] == '/')
    return date.substr(3, 2) + "-" + date.substr(0, 2) + "-" + date.substr(6, 4);
  if (date.size() == 10 && date[4] == '-' && date[7] == '-')
    return date.substr(5, 2) + "-" + date.substr(8, 2) + "-" + date.substr(0, 4);
  return star_or(date);
}

// The rows of the .DAT before its thrusts and the count of thrusts (the record and the zeros
// that fill its last second).
std::string dat_header(const Run& run, const Sheet& s, int64_t count, const std::string& length) {
  const MotorFile& m = run.motor;
  const Certification& c = run.cert;
  const std::string motor_type = s.designation + "-" + s.delays;
  const std::vector<std::string> rows = {
      s.stem,                                                              // file name
      star_or(m.operador),                                                 // operator
      s.maker,                                                             // maker
      star_or(m.hora_ensaio),                                              // time
      stand_date(m.data_ensaio),                                           // date
      star_or(m.altitude, kDigits),                                        // site elevation [m]
      motor_type,                                                          // motor type
      star_or(m.estojo),                                                   // casing code
      star_or(m.tipo_propelente),                                          // propellant type
      measure(run.in.M * 1000, kDigits),                                   // propellant mass [g]
      m.diameter > 0 ? measure(m.diameter, kDigits) : "*",                 // casing diameter [mm]
      m.length > 0 ? measure(m.length, kDigits) : "*",                     // casing length [mm]
      m.loaded_mass_given ? measure(m.loaded_mass * 1000, kDigits) : "*",  // initial mass [g]
      star_or(m.massa_final * 1000, kDigits),                              // burnt-out mass [g]
      star_or(m.temperatura, kDigits),                                     // temperature [C]
      " " + std::to_string(count),                                         // number of points
      c.ejection ? measure(c.delay, 4) : "*",                              // delay [s]
      "*",
      "*",
      "*",
      "*",
      "*",
      "*",
      "*",
      "*",                       // not known to a static test
      std::to_string(run.in.w),  // points per second
      length,                    // test length [s]
      "1",                       // averaging
      std::to_string(run.in.w),  // scan rate [Hz]
      "*",
  };
  std::string out;
  for (const std::string& r : rows) out += r + kCrLf;
  return out;
}

struct Text {
  std::string name;
  std::string bytes;
  std::string sha256;
};

std::string sheet_value(double x) { return std::isfinite(x) ? plain_number(x, 7) : ""; }

struct SheetRow {
  std::string name;   // ASCII
  std::string value;  // Windows-1252 text or a number
  std::string U;      // "" when unknown
  std::string unit;
  std::string definition;  // Windows-1252
};

std::vector<SheetRow> sheet_rows(const Run& run, const Sheet& s) {
  const Certification& c = run.cert;
  const MotorFile& m = run.motor;
  const Uncertainty& u = run.unc;
  const auto U = [&](const FigureUncertainty& f) {
    // A partial U (a source that moves the figure not known) is no uncertainty of it.
    return s.budget && !f.partial() && std::isfinite(f.U) ? plain_number(f.U, 2) : std::string();
  };
  const auto text = [](const std::string& t) { return t.empty() ? std::string() : t; };
  std::vector<SheetRow> rows = {
      {"motor", s.stem, "", "", "nome do caso"},
      {"designacao", s.designation, "", "", "letra da classe e Fmed5 arredondado"},
      {"designacao_completa", full_designation(c), "", "",
       "Itc arredondado e a designa\xE7\xE3"
       "o"},
      {"classe", std::string(trimmed(c.classe)), "", "", "classe de Itc"},
      {"fabricante", m.maker, "", "", ""},
      {"diametro", m.diameter > 0 ? sheet_value(m.diameter) : "", "", "mm", "do estojo"},
      {"comprimento", m.length > 0 ? sheet_value(m.length) : "", "", "mm", "do estojo"},
      {"retardos", s.delays, "", "s",
       "P: sem carga de eje\xE7\xE3"
       "o"},
      {"massa_propelente", sheet_value(run.in.M), "", "kg", "M do caso"},
      {"massa_total", m.loaded_mass_given ? sheet_value(m.loaded_mass) : "", "", "kg",
       "motor carregado, antes da queima"},
      {"massa_final", sheet_value(m.massa_final), "", "kg", "motor depois da queima"},
      {"fracao_massica", m.loaded_mass_given ? sheet_value(run.in.M / m.loaded_mass) : "", "", "",
       "massa de propelente / massa total"},
      {"operador", text(m.operador), "", "", ""},
      {"estojo", text(m.estojo), "", "",
       "c\xF3"
       "digo do estojo"},
      {"tipo_propelente", text(m.tipo_propelente), "", "", ""},
      {"data_ensaio", text(m.data_ensaio), "", "", ""},
      {"hora_ensaio", text(m.hora_ensaio), "", "", ""},
      {"altitude", sheet_value(m.altitude), "", "m", "do local do ensaio"},
      {"temperatura", sheet_value(m.temperatura), "", "C", "do motor"},
      {"taxa_amostragem", std::to_string(run.in.w), "", "Hz", ""},
      {"It", sheet_value(c.It_total), U(u.Itc), "N.s",
       "impulso total da curva inteira (trap\xE9"
       "zios), medido no local"},
      {"Fmed", sheet_value(c.Favg), U(u.Fmed5), "N",
       "empuxo m\xE9"
       "dio = It5/tq5, It5 o impulso entre t5i e t5f"},
      {"Fmax", sheet_value(c.Fpk), U(u.Fpico), "N",
       "empuxo m\xE1"
       "ximo (a primeira amostra)"},
      {"tq5", sheet_value(c.tb), U(u.tq5), "s",
       "tempo de queima, da subida acima de 5 % do m\xE1"
       "ximo (t5i) \xE0"
       " queda abaixo (t5f)"},
      {"retardo", c.ejection ? sheet_value(c.delay) : "", "", "s",
       "de t5f \xE0"
       " subida da carga de eje\xE7\xE3"
       "o acima de 5 % do m\xE1"
       "ximo"},
      {"Isp", sheet_value(c.Is), u.has_Is ? U(u.Is) : "", "s",
       "impulso espec\xED"
       "fico = It/(M go), go = 9,80665 m/s2"},
  };
  if (run.sea.present) {
    const SeaLevel& sea = run.sea;
    rows.push_back({"pressao_local", sheet_value(sea.p_site / 1000), "", "kPa",
                    sea.from_altitude ? "da atmosfera padr\xE3"
                                        "o na altitude do local"
                                      : "informada"});
    rows.push_back({"It_nivel_do_mar", sheet_value(sea.It_total), "", "N.s",
                    "It + (p_local - 101,325 kPa) Ae tq5, Ae a \xE1"
                    "rea de sa\xED"
                    "da"});
    rows.push_back(
        {"Fmed_nivel_do_mar", sheet_value(sea.Favg), "", "N", "Fmed + (p_local - 101,325 kPa) Ae"});
    rows.push_back(
        {"Fmax_nivel_do_mar", sheet_value(sea.Fpk), "", "N", "Fmax + (p_local - 101,325 kPa) Ae"});
    rows.push_back({"Isp_nivel_do_mar", sheet_value(sea.Is), "", "s", "It_nivel_do_mar/(M go)"});
    rows.push_back({"classe_nivel_do_mar", std::string(trimmed(sea.classe)), "", "",
                    "classe de It_nivel_do_mar"});
  }
  return rows;
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string sheet_text(const Run& run, const Sheet& s) {
  std::string out;
  out += " FICHA DO MOTOR " + s.designation + kCrLf;
  out += " " + std::string(trimmed(run.in.titulo)) + kCrLf;
  out += " korvel " KORVEL_VERSION ", " + run_date_text() + kCrLf + kCrLf;
  out += " " + padded("grandeza", 21) + padded("valor", 20) + padded("U (k = 2)", 12) +
         padded("unidade", 8) +
         "defini\xE7\xE3"
         "o" +
         kCrLf;
  for (const SheetRow& r : sheet_rows(run, s)) {
    std::string line = " " + padded(r.name, 21) + padded(r.value.empty() ? "-" : r.value, 20) +
                       padded(r.U.empty() ? "-" : r.U, 12) + padded(r.unit, 8) + r.definition;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + kCrLf;
  }
  out += kCrLf;
  out +=
      " - : n\xE3"
      "o informado ou n\xE3"
      "o medido; U: incerteza expandida, k = 2, do or\xE7"
      "amento"
      " de entrada/korvel_incerteza.txt" +
      std::string(kCrLf);
  out += " Figuras medidas no local do ensaio";
  out += run.sea.present ? "; as _nivel_do_mar, corrigidas a 101,325 kPa." : ".";
  out += kCrLf;
  for (const std::string& w : s.warnings) out += " AVISO: " + w + kCrLf;
  return out;
}

std::string sheet_csv(const Run& run, const Sheet& s) {
  std::string out = csv_record({"grandeza", "valor", "U", "unidade", "definicao"});
  for (const SheetRow& r : sheet_rows(run, s))
    out += csv_record({r.name, utf8_from_1252(r.value), r.U, r.unit, utf8_from_1252(r.definition)});
  return out;
}

}  // namespace

// kResultFolder + "submissao/", spelt out (GCC 12 warns falsely on the concatenation).
std::string submission_folder() { return "./resultados/submissao/"; }

std::string motor_stem(const Run& run) {
  std::string name(trimmed(run.in.caso));
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  name = ascii_text(name);
  for (char& c : name)
    if (c == ' ' || c == '?' || c == '*' || c == ':' || c == '"' || c == '<' || c == '>' ||
        c == '|')
      c = '_';
  return name.empty() || name == "." || name == ".." ? std::string("motor") : name;
}

double points_impulse(const std::vector<CurvePoint>& points) {
  double I = 0, t = 0, F = 0;
  for (const CurvePoint& p : points) {
    I += 0.5 * (F + p.F) * (p.t - t);
    t = p.t;
    F = p.F;
  }
  return I;
}

namespace {

// How far the reduced curve's impulse and peak lie from the complete curve's (the point j of
// full is (j dt, full[j]), from j = 1) [%].
struct Reduction {
  double dI = 0, dP = 0;
};

Reduction reduction(const std::vector<double>& full, double dt,
                    const std::vector<CurvePoint>& reduced) {
  const std::size_t full_points = full.size() - 1;
  const auto full_point = [&](std::size_t j) {
    return CurvePoint{static_cast<double>(j) * dt, full[j]};
  };
  double I_full = 0, peak_full = 0, peak_reduced = 0;
  for (std::size_t j = 1; j <= full_points; ++j) {
    const CurvePoint a = full_point(j - 1), b = full_point(j);
    I_full += 0.5 * (a.F + b.F) * (b.t - a.t);
    peak_full = std::max(peak_full, b.F);
  }
  const double I_reduced = points_impulse(reduced);
  for (const CurvePoint& p : reduced) peak_reduced = std::max(peak_reduced, p.F);
  return {(I_reduced - I_full) / I_full * 100, (peak_reduced - peak_full) / peak_full * 100};
}

// Every sample of the curve at path: written in pieces, checked line by line as they are made.
// Returns the fault of the check ("" for none); digest: the file's.
std::string write_full_eng(FileSet& set, const std::string& path, const Run& run, const Sheet& s,
                           const std::vector<double>& full, std::string& digest) {
  const std::size_t full_points = full.size() - 1;
  const auto full_point = [&](std::size_t j) {
    return CurvePoint{static_cast<double>(j) * run.rec.dt, full[j]};
  };
  Pieces out(set.add(path));
  EngCheck check;
  out.text() = eng_head(
      run, s,
      "curva de empuxo do ensaio estatico completa, " + std::to_string(full_points) + " pontos");
  check_lines(check, out.text());
  const int d = time_decimals(run.rec.dt);
  for (std::size_t j = 1; j <= full_points; ++j) {
    const std::size_t start = out.text().size();
    append_point(out.text(), full_point(j), d);
    check.line(std::string_view(out.text()).substr(start));
    out.maybe_hand_on();
  }
  digest = out.digest();
  return check.fault();
}

// The stand's .DAT record at path; returns its digest.
std::string write_dat(FileSet& set, const std::string& path, const Run& run, const Sheet& s,
                      std::span<const double> samples) {
  // The stand records whole seconds: the record is padded with zeros to the next one, unless
  // the zeros would be more than a million and more than the record (a rate far above any
  // stand's), when the test length is the record's own.
  const int64_t w = run.in.w > 0 ? run.in.w : 1;
  const int64_t n = static_cast<int64_t>(samples.size());
  const int64_t seconds = std::max<int64_t>(1, n / w + (n % w != 0 ? 1 : 0));
  constexpr int64_t kMostZeros = 1000000;
  const bool padded = seconds * w - n <= std::max(n, kMostZeros);
  const int64_t count = padded ? seconds * w : n;
  const std::string length = padded ? std::to_string(seconds)
                                    : measure(static_cast<double>(n) / static_cast<double>(w), 15);
  Pieces out(set.add(path));
  out.text() = dat_header(run, s, count, length);
  for (int64_t k = 0; k < count; ++k) {
    const double f = k < n ? samples[static_cast<std::size_t>(k)] : 0.0;
    append_decimal(out.text(), f, kThrustDecimals, 8);
    out.text() += kCrLf;
    out.maybe_hand_on();
  }
  return out.digest();
}

// MANIFESTO.txt: the version, the date, the case, the stand file, the options, the digest of
// every file written and the warnings.
std::string manifest_text(const Run& run, const Sheet& s, const std::string& options,
                          const std::vector<Text>& written) {
  std::string manifest = "korvel " KORVEL_VERSION "\r\n";
  manifest += "data da avaliacao: " + run_date_text() + kCrLf;
  manifest += "caso: " + ascii_text(trimmed(run.in.caso)) + kCrLf;
  manifest += "arquivo da bancada: " + ascii_text(s.stand_name) + " (" +
              std::to_string(s.stand_size) + " bytes)" + kCrLf;
  manifest += "  " + s.stand_sha256 + kCrLf;
  manifest += "opcoes: " + (options.empty() ? std::string("nenhuma") : options) + kCrLf;
  manifest += "arquivos (SHA-256):\r\n";
  for (const Text& t : written) manifest += "  " + t.sha256 + "  " + t.name + kCrLf;
  for (const std::string& w : s.warnings) manifest += "AVISO: " + w + kCrLf;
  return manifest;
}

// Removes the files of folder that are neither the written ones nor the manifest (hidden ones
// stay).
void remove_stale(const std::string& folder, const std::vector<Text>& written) {
  std::error_code error;
  std::vector<std::filesystem::path> stale;
  for (const auto& e : std::filesystem::directory_iterator(fs_path(folder), error)) {
    const std::string name = path_name(e.path().filename());
    const bool ours =
        name == "MANIFESTO.txt" ||
        std::any_of(written.begin(), written.end(), [&](const Text& t) { return t.name == name; });
    if (!ours && e.is_regular_file(error) && !name.starts_with(".")) stale.push_back(e.path());
  }
  for (const std::filesystem::path& p : stale) std::filesystem::remove(p, error);
}

}  // namespace

void write_submission(const Run& run, const std::string& options, Console& console) {
  Sheet s = make_sheet(run);
  const Series& F = run.s.F;
  const std::span<const double> samples(F.data(), static_cast<std::size_t>(F.size()));
  // The complete curve as its values alone (a long record's points would take twice the
  // memory): the point j is (j dt, full[j]), from j = 1.
  const std::vector<double> full = whole_curve_values(samples, run.cert);
  const std::vector<CurvePoint> reduced =
      curve_points(samples, run.rec.dt, run.cert, kSubmissionPoints);
  const Reduction kept = reduction(full, run.rec.dt, reduced);
  const double dI = kept.dI, dP = kept.dP;
  FileSet set;
  const std::string folder = submission_folder();
  set.make_folder(folder);
  std::vector<Text> written;  // name and digest, in the order written
  const auto left_out = [&](const std::string& name, const std::string& fault) {
    s.warnings.push_back(name + " nao foi escrito: " + fault);
    static const Layout warning("(1X,A)");
    write_record(console.screen, warning,
                 {"AVISO: " + submission_folder().substr(2) + name + " nao foi escrito: " + fault});
  };
  const auto add = [&](const std::string& name, const std::string& bytes,
                       const std::string& fault) {
    if (!fault.empty()) return left_out(name, fault);
    set.add(folder + name).write_block(bytes);
    written.push_back({name, "", sha256_hex(bytes)});
  };
  {
    const std::string what = "curva de empuxo do ensaio estatico reduzida a " +
                             std::to_string(reduced.size()) + " pontos (impulso " +
                             decimal_text(dI, 3) + " %, pico " + decimal_text(dP, 3) +
                             " % do registro completo)";
    const std::string eng = eng_text(run, s, reduced, what);
    std::string fault = eng_fault(eng);
    if (fault.empty() && !(std::fabs(dI) <= kReducedImpulseTolerance * 100))
      fault = "a curva reduzida nao guarda o impulso a 1 %";
    if (fault.empty() && !(std::fabs(dP) <= kReducedPeakTolerance * 100))
      fault = "a curva reduzida nao guarda o pico a 3 %";
    add(s.stem + ".eng", eng, fault);
  }
  {
    const std::string name = s.stem + "_completo.eng";
    std::string digest;
    if (const std::string fault = write_full_eng(set, folder + name, run, s, full, digest);
        fault.empty()) {
      written.push_back({name, "", digest});
    } else {
      set.drop_last();
      left_out(name, fault);
    }
  }
  {
    const std::string rse = rse_text(run, s, reduced);
    add(s.stem + ".rse", rse, rse_fault(rse));
  }
  {
    const std::string name = s.stem + ".DAT";
    written.push_back({name, "", write_dat(set, folder + name, run, s, samples)});
  }
  add("ficha.txt", sheet_text(run, s), "");
  add("ficha.csv", sheet_csv(run, s), "");

  const std::string manifest = manifest_text(run, s, options, written);
  set.add(folder + "MANIFESTO.txt").write_block(manifest);
  set.commit();
  // A file of an earlier run that this one did not write (another case name, a file left out
  // now) goes, so that the folder holds this run's files alone.
  remove_stale(folder, written);
}

}  // namespace korvel
