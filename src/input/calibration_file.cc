/*
 * Reads and writes the key = value text of a load cell's calibration and applies a calibration to
 * readings. parse_calibration gets its lines through read_values, which settles keys, version and
 * number syntax, and then tests the values against each other; the first failure throws FileError,
 * so no half-filled Calibration is returned. calibration_text writes the keys that the parser
 * knows. convert_readings turns readings into forces in place, and its counts feed range_warning.
 */
#include "input/calibration_file.h"

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include "core/errors.h"
#include "core/message_text.h"
#include "core/read_file.h"
#include "text/csv.h"
#include "text/list_input.h"
#include "text/number_format.h"

namespace korvel {

namespace {

// How many numbers a key takes: one integer, one real, or a list whose length parse_calibration
// checks once it knows the degree.
enum class Kind { integer, real, reals };

// A key the file may hold. After read_values the required ones are sure to be in the map, so
// parse_calibration looks them up without a test; an optional one needs count() first.
struct Key {
  const char* name;
  Kind kind;
  bool required;
};

// clang-format off
const Key kKeys[] = {
    {"versao", Kind::integer, true},
    {"grau", Kind::integer, true},
    {"coeficientes", Kind::reals, true},
    {"pontos", Kind::integer, true},
    {"leitura_minima", Kind::real, true},
    {"leitura_maxima", Kind::real, true},
    {"carga_minima", Kind::real, true},
    {"carga_maxima", Kind::real, true},
    {"desvio_residual", Kind::real, true},
    {"graus_de_liberdade", Kind::integer, true},
    {"limite_inferior", Kind::real, true},
    {"histerese", Kind::real, false},
    {"centro", Kind::real, true},
    {"escala", Kind::real, true},
    {"coeficientes_centrados", Kind::reals, true},
    {"covariancia_centrada", Kind::reals, true},
    {"u_cargas_centrado", Kind::reals, false},
};
// clang-format on

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The '\r' goes too, so the CRLF line ends that calibration_text writes leave nothing behind in
  // the last token.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// One parsed value: integer or reals is filled, as the Kind of the key says. The line is kept so
// that the checks made after the whole file is read can still name it.
struct Value {
  long line = 0;
  std::vector<double> reals;
  int32_t integer = 0;
};

[[noreturn]] void refuse(const std::string& path, long line, const std::string& why) {
  throw FileError(path, line, FileError::Kind::refused, why);
}

// A finite real in the plain form of to_chars or list-directed input.
bool read_number(std::string_view token, double& x) {
  // Infinities and NaN stop here, so the checks in parse_calibration start from finite numbers.
  return parse_real(token, x) && std::isfinite(x);
}

// Trims before each token, so runs of blanks make no empty ones. Nothing may follow a value on its
// line: "3 # graus" is three tokens and is refused for an integer key.
Value read_value(std::string_view text, Kind kind, const std::string& path, long line,
                 std::string_view name) {
  Value v;
  v.line = line;
  std::vector<std::string_view> tokens;
  while (!(text = trim(text)).empty()) {
    std::size_t end = text.find_first_of(" \t");
    if (end == std::string_view::npos) end = text.size();
    tokens.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  const std::string key(name);
  if (tokens.empty()) refuse(path, line, "a chave " + key + " esta sem valor");
  if (kind == Kind::integer) {
    if (tokens.size() != 1 || !parse_integer(tokens[0], v.integer))
      refuse(path, line, "a chave " + key + " pede um numero inteiro");
    return v;
  }
  for (std::string_view t : tokens) {
    double x;
    if (!read_number(t, x))
      throw FileError(path, line, FileError::Kind::unreadable, printable_text(t),
                      "um numero finito");
    v.reals.push_back(x);
  }
  // There is at least one token by now, so a real key leaves with exactly one number and reals[0]
  // can be read without a test.
  if (kind == Kind::real && v.reals.size() != 1)
    refuse(path, line, "a chave " + key + " pede um so numero");
  return v;
}

// The force comes from coeficientes, its uncertainty from the centred set: both must be one
// polynomial, at every reading of the range (to a millionth of the loads' range, far above the
// rounding of one set written from the other).
void check_agreement(const Calibration& cal, const std::string& path, long line) {
  // Two polynomials of degree 3 or less that agree at four points are the same one, so the five
  // readings at 0, 1/4, 1/2, 3/4 and 1 of the range are enough for every degree the parser
  // accepts.
  const double range = std::fabs(cal.carga_maxima - cal.carga_minima);
  for (int k = 0; k <= 4; ++k) {
    const double x = cal.leitura_minima + (cal.leitura_maxima - cal.leitura_minima) * k / 4;
    const double z = centred_reading(cal, x);
    double centred = 0;
    // Horner's rule from the highest coefficient down: a = {1, 2, 3} at z = 2 goes 3, 8, 17. The
    // test i-- > 0 ends the loop at 0 before the unsigned index is used again.
    for (std::size_t i = cal.a.size(); i-- > 0;) centred = centred * z + cal.a[i];
    const double F = calibrated_force(cal, x);
    // The tolerance grows with the forces themselves when they exceed the range: 5000 N on a range
    // of 1000 N allows 0.005 N, since rounding follows the size of the terms. The negated <= below
    // also refuses a NaN.
    const double scale = std::fmax(range, std::fmax(std::fabs(F), std::fabs(centred)));
    if (!(std::fabs(F - centred) <= 1e-6 * scale))
      refuse(path, line,
             "coeficientes e coeficientes_centrados nao sao o mesmo polinomio: na leitura " +
                 message_number(x) + " dao " + message_number(F) + " N e " +
                 message_number(centred) + " N");
  }
}

// A covariance of the coefficients that a fit gives: symmetric, no correlation beyond 1, and no
// coefficient less known than the whole range of the loads.
void check_covariance(const Calibration& cal, const std::string& path, long line) {
  // cov holds the m by m matrix row by row, with the variance of coefficient i at i * m + i.
  // parse_calibration refuses negative variances before it calls this, so the square roots are
  // real.
  const std::size_t m = cal.a.size();
  const double range = std::fabs(cal.carga_maxima - cal.carga_minima);
  for (std::size_t i = 0; i < m; ++i) {
    const double sd = std::sqrt(cal.cov[i * m + i]);
    if (!(sd <= range))
      refuse(path, line,
             "a covariancia_centrada da ao coeficiente " + std::to_string(i) +
                 " uma incerteza de " + message_number(sd) + " N, maior que a faixa das cargas (" +
                 message_number(range) + " N): nao e a de um ajuste");
    for (std::size_t j = 0; j < i; ++j) {
      const double cij = cal.cov[i * m + j], cji = cal.cov[j * m + i];
      // The largest covariance that two variances allow: 4 and 9 give 6, so 6.1 is refused. The
      // 1e-9 leaves room for rounding in the written numbers. A coefficient with variance 0 must
      // have covariances of exactly 0.
      const double bound = std::sqrt(cal.cov[i * m + i] * cal.cov[j * m + j]);
      if (!(std::fabs(cij - cji) <= 1e-9 * bound) || !(std::fabs(cij) <= bound * (1 + 1e-9)))
        refuse(path, line,
               "a covariancia_centrada nao e simetrica ou tem uma correlacao maior que 1 (termos " +
                   std::to_string(i) + ", " + std::to_string(j) + ")");
    }
  }
}

using Values = std::map<std::string, Value, std::less<>>;

// The values of the key = value lines: each key known and given once, the version the one this
// korvel reads, every required key there.
Values read_values(std::string_view bytes, const std::string& path) {
  // The std::less<> of Values lets find and count take a string_view or a literal without building
  // a string.
  Values values;
  long line = 0;
  while (!bytes.empty()) {
    ++line;
    std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view text = trim(bytes.substr(0, end));
    // Takes the newline along with the line; a last line without one empties bytes and ends the
    // loop.
    bytes.remove_prefix(end < bytes.size() ? end + 1 : end);
    if (text.empty() || text.front() == '#') continue;
    // The first '=' divides the line, so a second one would land in the value.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
      throw FileError(path, line, FileError::Kind::unreadable, printable_text(text),
                      "uma linha chave = valor");
    const std::string_view name = trim(text.substr(0, eq));
    const Key* key = nullptr;
    for (const Key& k : kKeys)
      if (name == k.name) key = &k;
    if (key == nullptr) refuse(path, line, "chave desconhecida \"" + printable_text(name) + "\"");
    if (values.count(name) > 0) refuse(path, line, "a chave " + std::string(name) + " se repete");
    values[std::string(name)] = read_value(text.substr(eq + 1), key->kind, path, line, name);
  }
  // The version is judged before the missing keys, so a file of another version that lacks some is
  // refused for its version. An unknown key or a bad value on any line has been refused before
  // this.
  const auto version = values.find("versao");
  if (version == values.end())
    refuse(path, 0, "falta a chave versao: nao e um arquivo de calibracao do korvel");
  if (version->second.integer != kCalibrationVersion)
    refuse(path, version->second.line,
           "versao " + std::to_string(version->second.integer) +
               " do arquivo de calibracao; este korvel le a versao " +
               std::to_string(kCalibrationVersion));
  for (const Key& k : kKeys)
    if (k.required && values.count(k.name) == 0)
      refuse(path, 0, std::string("falta a chave ") + k.name);
  return values;
}

}  // namespace

// The order matters: the degree comes first because it fixes the length of every list, and the
// signs of the variances are tested before check_covariance takes their roots.
Calibration parse_calibration(std::string_view bytes, const std::string& path) {
  const Values values = read_values(bytes, path);
  Calibration cal;
  auto integer = [&](const char* name) { return values.at(name).integer; };
  auto real = [&](const char* name) { return values.at(name).reals[0]; };
  auto line_of = [&](const char* name) { return values.at(name).line; };
  cal.grau = integer("grau");
  if (!(cal.grau >= 1 && cal.grau <= 3)) refuse(path, line_of("grau"), "o grau deve ser 1, 2 ou 3");
  const auto terms = static_cast<std::size_t>(cal.grau + 1);
  // Returns the list under a key once its length fits the degree: degree 2 asks for 3 coefficients
  // and 9 covariance terms. It reads cal.grau, so the degree must be set before the first call.
  auto list = [&](const char* name, std::size_t count) {
    const Value& v = values.at(name);
    if (v.reals.size() != count)
      refuse(path, v.line,
             std::string("a chave ") + name + " pede " + std::to_string(count) +
                 " numeros para o grau " + std::to_string(cal.grau));
    return v.reals;
  };
  cal.c = list("coeficientes", terms);
  cal.a = list("coeficientes_centrados", terms);
  cal.cov = list("covariancia_centrada", terms * terms);
  // Left empty when the key is absent, which calibration_text takes as the sign not to write it.
  if (values.count("u_cargas_centrado") > 0) cal.u_cargas = list("u_cargas_centrado", terms);
  cal.pontos = integer("pontos");
  cal.graus_de_liberdade = integer("graus_de_liberdade");
  // At least one degree of freedom must remain: degree 2 needs 4 points, and 4 - 2 - 1 = 1. The
  // lower bound is tested first, so the subtraction cannot overflow on a huge negative count.
  if (!(cal.pontos >= cal.grau + 2) || cal.graus_de_liberdade != cal.pontos - cal.grau - 1)
    refuse(path, line_of("graus_de_liberdade"),
           "pontos e graus_de_liberdade nao combinam com o grau (graus = pontos - grau - 1)");
  cal.leitura_minima = real("leitura_minima");
  cal.leitura_maxima = real("leitura_maxima");
  // Strict, so the range has a width above zero for the readings of check_agreement and the margin
  // of convert_readings.
  if (!(cal.leitura_minima < cal.leitura_maxima))
    refuse(path, line_of("leitura_maxima"), "leitura_maxima deve ser maior que leitura_minima");
  cal.carga_minima = real("carga_minima");
  cal.carga_maxima = real("carga_maxima");
  cal.desvio_residual = real("desvio_residual");
  cal.limite_inferior = real("limite_inferior");
  if (!(cal.desvio_residual >= 0)) refuse(path, line_of("desvio_residual"), "desvio negativo");
  // The flag tells a measured hysteresis of 0 from none measured; calibration_text writes the key
  // only when it is set.
  if (values.count("histerese") > 0) {
    cal.histerese_medida = true;
    cal.histerese = real("histerese");
  }
  cal.centro = real("centro");
  cal.escala = real("escala");
  if (!(cal.escala > 0)) refuse(path, line_of("escala"), "a escala deve ser positiva");
  for (std::size_t k = 0; k < terms; ++k)
    if (!(cal.cov[k * terms + k] >= 0))
      refuse(path, line_of("covariancia_centrada"), "variancia negativa na covariancia");
  if (!monotonic(cal.a))
    refuse(path, line_of("coeficientes_centrados"),
           "o polinomio nao e monotono entre leitura_minima e leitura_maxima");
  check_agreement(cal, path, line_of("coeficientes_centrados"));
  check_covariance(cal, path, line_of("covariancia_centrada"));
  return cal;
}

Calibration read_calibration(const std::string& path) {
  return parse_calibration(read_file(path), path);
}

namespace {

// Joined by single spaces, the separator that read_value splits on.
std::string numbers(const std::vector<double>& v) {
  std::string out;
  for (double x : v) {
    if (!out.empty()) out += ' ';
    append_csv_number(out, x);
  }
  return out;
}

// Replaces each byte outside printable ASCII by '?', so a letter of two bytes in UTF-8 gives two.
// A line break in the source would otherwise end the comment line, and read_values would take the
// rest for a key.
std::string printable_ascii(std::string_view text) {
  std::string out;
  for (char c : text) out += c >= ' ' && c < 0x7F ? c : '?';
  return out;
}

}  // namespace

// The optional keys are left out rather than written empty, because read_value refuses a key
// without a value.
std::string calibration_text(const Calibration& cal, std::string_view source) {
  std::string out;
  auto put = [&out](const std::string& key, const std::string& value) {
    out += key + " = " + value + "\r\n";
  };
  out += "# korvel calibra: calibracao da celula de carga, F = soma ci x^i\r\n";
  out += "# pontos de " + printable_ascii(source) + "\r\n";
  put("versao", std::to_string(kCalibrationVersion));
  put("grau", std::to_string(cal.grau));
  put("coeficientes", numbers(cal.c));
  put("pontos", std::to_string(cal.pontos));
  put("leitura_minima", csv_number(cal.leitura_minima));
  put("leitura_maxima", csv_number(cal.leitura_maxima));
  put("carga_minima", csv_number(cal.carga_minima));
  put("carga_maxima", csv_number(cal.carga_maxima));
  put("desvio_residual", csv_number(cal.desvio_residual));
  put("graus_de_liberdade", std::to_string(cal.graus_de_liberdade));
  put("limite_inferior", csv_number(cal.limite_inferior));
  if (cal.histerese_medida) put("histerese", csv_number(cal.histerese));
  put("centro", csv_number(cal.centro));
  put("escala", csv_number(cal.escala));
  put("coeficientes_centrados", numbers(cal.a));
  put("covariancia_centrada", numbers(cal.cov));
  if (!cal.u_cargas.empty()) put("u_cargas_centrado", numbers(cal.u_cargas));
  return out;
}

// Converts every reading, those outside the range included; only the ones beyond the margin are
// counted. Were the margin 100 on a range of 0 to 1000, 1150 would count as above with out = 50,
// and 1080 would not count.
CalibratedRange convert_readings(const Calibration& cal, std::span<double> values) {
  CalibratedRange r;
  const double margin = kRangeMargin * (cal.leitura_maxima - cal.leitura_minima);
  const double low = cal.leitura_minima - margin, high = cal.leitura_maxima + margin;
  double farthest = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const double x = values[k];
    const double out = x < low ? low - x : x > high ? x - high : 0;
    if (x < low) ++r.below;
    if (x > high) ++r.above;
    // The strict comparison keeps the first of equally distant readings. The reading is stored
    // here because the force overwrites it below.
    if (out > farthest) {
      farthest = out;
      r.farthest = static_cast<long>(k);
      r.farthest_reading = x;
    }
    // The span holds forces from here on, so a second call on it would take them for readings.
    values[k] = calibrated_force(cal, x);
  }
  return r;
}

std::string range_warning(const Calibration& cal, const CalibratedRange& range) {
  // farthest_reading is set only when some reading was counted, so the text is built only then.
  if (range.below + range.above == 0) return "";
  auto num = [](double x) { return plain_number(x, 9); };
  return "AVISO: " + std::to_string(range.below + range.above) +
         " leituras fora da faixa calibrada (" + num(cal.leitura_minima) + " a " +
         num(cal.leitura_maxima) + ") por mais de 10 % dela (" + std::to_string(range.below) +
         " abaixo, " + std::to_string(range.above) +
         " acima); a mais distante = " + num(range.farthest_reading);
}

}  // namespace korvel
