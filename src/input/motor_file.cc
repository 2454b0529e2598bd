/*
 * Writes and reads the motor file as one value per line in a fixed order, which motor_file_text
 * and read_motor_file must share because a value is known only by its position. A value not known
 * is NaN or an empty text in memory and "*" on disk. Reading fills run.motor in two parts: five
 * leading values, whose defaults survive a "*", and then optional ones, read only as far as the
 * file has lines. It needs run.in.M, so the case inputs come first.
 */
#include "input/motor_file.h"

#include <cmath>
#include <filesystem>

#include "core/errors.h"
#include "core/paths.h"
#include "core/platform.h"
#include "input/input_writer.h"
#include "text/layout.h"
#include "text/list_input.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr std::size_t kWordLength = 90;

// The delays and the maker are fields of a line split at blanks, so each must be one word.
std::string read_word(ListReader& f) {
  const std::string text = f.read_text(kWordLength);
  const std::string_view word = trimmed(text);
  // An empty word, a leading ; or a blank or control character inside is refused: the text "P"
  // passes, "P 5" does not. The unsigned cast keeps accented bytes, negative in a signed char,
  // from counting as control characters.
  bool plain = !word.empty() && word.front() != ';';
  for (char c : word) plain = plain && static_cast<unsigned char>(c) > ' ';
  if (!plain) {
    throw FileError(f.path(), f.line(), FileError::Kind::unreadable, printable_text(word),
                    "uma palavra sem brancos, que nao comece por ;");
  }
  return std::string(word);
}

// The lines of the file up to its last one that holds more than blanks.
long lines_in(const std::string& bytes) {
  // Blank lines between filled ones count but trailing ones do not: "a", blank, "b", blank gives
  // 3. A filled last line counts even without its line end.
  long lines = 0, line = 0;
  bool filled = false;
  for (char c : bytes) {
    if (c == '\n') {
      ++line;
      if (filled) lines = line;
      filled = false;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      filled = true;
    }
  }
  return filled ? line + 1 : lines;
}

// An optional text: "" for "*".
std::string read_optional_text(ListReader& f) {
  std::string text(trimmed(f.read_text(kWordLength)));
  return text == "*" ? std::string() : text;
}

std::string read_optional_word(ListReader& f) {
  const std::string word = read_word(f);
  return word == "*" ? std::string() : word;
}

// An optional real: NaN for "*".
double read_optional_real(ListReader& f) {
  const std::string text(trimmed(f.read_text(kWordLength)));
  if (text == "*") return NAN;
  double value = 0;
  // NaN already stands for "*", so a number that is not finite is refused rather than taken for an
  // unknown value.
  if (!parse_real(text, value) || !std::isfinite(value)) {
    throw FileError(f.path(), f.line(), FileError::Kind::unreadable, printable_text(text));
  }
  return value;
}

std::string star_or_real(double x) { return std::isnan(x) ? "*" : input_real(x, 15); }
std::string star_or_word(const std::string& w) { return w.empty() ? "*" : w; }

}  // namespace

std::string motor_file_text(const MotorFile& m) {
  std::string out;
  out += input_line(star_or_real(m.diameter), "diametro do estojo (mm)");
  out += input_line(star_or_real(m.length), "comprimento do estojo (mm)");
  out += input_line(star_or_real(m.loaded_mass), "massa total carregada (kg)");
  out += input_line(star_or_word(m.delays), "retardos");
  out += input_line(star_or_word(m.maker), "fabricante");
  out += input_line(m.operador.empty() ? "*" : input_text(m.operador), "operador");
  out += input_line(star_or_word(m.estojo), "codigo do estojo");
  out += input_line(star_or_word(m.tipo_propelente), "tipo de propelente");
  out += input_line(star_or_word(m.data_ensaio), "data do ensaio");
  out += input_line(star_or_word(m.hora_ensaio), "hora do ensaio");
  out += input_line(star_or_real(m.altitude), "altitude do local (m)");
  out += input_line(star_or_real(m.temperatura), "temperatura do motor (C)");
  out += input_line(star_or_real(m.massa_final), "massa apos a queima (kg)");
  // The field is in Pa: 101325 is written as 101.325. NaN divided by 1000 stays NaN and still
  // gives "*".
  out += input_line(star_or_real(m.pressao_local / 1000), "pressao atmosferica do local (kPa)");
  out += input_line(star_or_word(m.tipo_motor), "tipo: single-use, reloadable ou hybrid");
  return out;
}

void read_motor_file(Run& run) {
  MotorFile& motor = run.motor;
  motor = MotorFile{};
  // The default when the file is absent or its third line is "*"; loaded_mass_given tells that
  // mass from one the file states.
  motor.loaded_mass = run.in.M;
  const std::string path = motor_file_path();
  std::error_code ignored;
  // With the error_code a failed query does not throw; it counts as no file, and the defaults
  // stand.
  if (!std::filesystem::exists(fs_path(path), ignored)) return;
  ListReader f = ListReader::open(path);
  // "*" keeps a value's default (korvel importar writes it for what it was not told); the
  // file gives the motor only when it gives all five.
  int known = 0;
  const auto real = [&](double& value) {
    const double x = read_optional_real(f);
    if (std::isnan(x)) return false;
    value = x, ++known;
    return true;
  };
  const auto word = [&](std::string& value) {
    const std::string w = read_optional_word(f);
    if (!w.empty()) value = w, ++known;
  };
  real(motor.diameter);
  real(motor.length);
  motor.loaded_mass_given = real(motor.loaded_mass);
  word(motor.delays);
  word(motor.maker);
  motor.given = known == 5;
  // Lines 6 on, each optional: the file may end before any of them.
  const long lines = lines_in(f.bytes());
  // Unlike the five above, a "*" here overwrites the field, with an empty text or NaN.
  if (lines >= 6) motor.operador = read_optional_text(f);
  if (lines >= 7) motor.estojo = read_optional_word(f);
  if (lines >= 8) motor.tipo_propelente = read_optional_word(f);
  if (lines >= 9) motor.data_ensaio = read_optional_word(f);
  if (lines >= 10) motor.hora_ensaio = read_optional_word(f);
  if (lines >= 11) motor.altitude = read_optional_real(f);
  if (lines >= 12) motor.temperatura = read_optional_real(f);
  if (lines >= 13) motor.massa_final = read_optional_real(f);
  if (lines >= 14) {
    const double kPa = read_optional_real(f);
    motor.pressao_local = kPa * 1000;
    // Written as a negation so that NaN enters too; the inner test then lets it through as unknown
    // and refuses 0 and below.
    if (!(kPa > 0)) {
      if (!std::isnan(kPa))
        throw FileError(f.path(), f.line(), FileError::Kind::unreadable,
                        printable_text(trimmed(plain_number(kPa, 17))),
                        "a pressao local, em kPa, maior que 0");
    }
  }
  if (lines >= 15) {
    motor.tipo_motor = read_optional_word(f);
    const std::string& t = motor.tipo_motor;
    if (!t.empty() && t != "single-use" && t != "reloadable" && t != "hybrid")
      throw FileError(f.path(), f.line(), FileError::Kind::unreadable, printable_text(t),
                      "single-use, reloadable ou hybrid");
  }
}

}  // namespace korvel
