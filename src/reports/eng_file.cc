/*
 * Writes the thrust curve as a motor file for flight simulators: comments, one header line, then
 * the points. The short write_eng_file picks the points with eng_curve_points and hands them to
 * the longer one, which takes a list already chosen. Every time and thrust passes through
 * eng_number, also in eng_time_text and eng_thrust_text, so texts made elsewhere agree digit for
 * digit with the file.
 */
#include "reports/eng_file.h"

#include <cstdio>
#include <span>
#include <vector>

#include "analysis/certification.h"
#include "analysis/curve_points.h"
#include "core/paths.h"
#include "text/layout.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr int kHeaderDigits = 6;  // significant digits of the header numbers
constexpr int kThrustDecimals = 3;

// Windows-1252 letters 0xC0..0xFF without their accents ('?' where there is no plain letter).
constexpr char kPlainLetters[] =
    "AAAAAAACEEEEIIII"
    "DNOOOOO?OUUUUY?s"
    "aaaaaaaceeeeiiii"
    "dnooooo?ouuuuy?y";

// Title and case go through ascii_text, and the fixed texts are spelled without accents for the
// same reason: the file must stay plain ASCII.
void write_comments(Output& out, const Run& run, std::size_t points) {
  static const Layout comment("('; ',A)");
  static const Layout program(
      "('; korvel ',A,': curva de empuxo do ensaio estatico, ',A,' pontos')");
  write_record(out, comment, {ascii_text(trimmed(run.in.titulo))});
  write_record(out, comment, {"caso " + ascii_text(trimmed(run.in.caso))});
  write_record(out, program, {KORVEL_VERSION, std::to_string(points)});
  if (!run.cert.burn) {
    write_record(out, comment, {"o registro nao tem empuxo positivo: a curva e nula"});
  }
  // The header has to carry all its fields even when no motor data were given, so the file itself
  // warns that these are defaults.
  if (!run.motor.given) {
    write_record(out, comment,
                 {"diametro, comprimento, massa total, retardos e fabricante sao valores padrao: "
                  "os valores reais vem de " +
                  motor_file_path()});
  }
}

// The fields are separated by blanks, so their order is what gives them meaning. The propellant
// mass comes from the inputs, the loaded mass from the motor data.
void write_header(Output& out, const Run& run) {
  static const Layout header("(A,' ',A,' ',A,' ',A,' ',A,' ',A,' ',A)");
  const MotorFile& m = run.motor;
  write_record(
      out, header,
      {designation(run.cert), plain_number(m.diameter, kHeaderDigits),
       plain_number(m.length, kHeaderDigits), m.delays, plain_number(run.in.M, kHeaderDigits),
       plain_number(m.loaded_mass, kHeaderDigits), m.maker});
}

// The number in its field; where the field would overflow into asterisks, which no simulator
// reads, a blank and the number in exponent form with seven significant digits instead.
std::string eng_number(double x, const Layout& field) {
  Output text = Output::memory();
  write_record(text, field, {x});
  // Drops the two characters that end the record, leaving the field with its leading blanks.
  std::string s = text.contents().substr(0, text.contents().size() - 2);
  if (s.find('*') == std::string::npos) return s;
  char wide[40];
  // With F12.3, 123456789.5 needs 13 places, so it becomes " 1.234568E+08".
  std::snprintf(wide, sizeof wide, " %.6E", x);
  return wide;
}

Layout time_field(double dt) {
  // Five places are left before the point: dt = 0.0005 gives d = 4 and the field F10.4.
  const int d = time_decimals(dt);
  return Layout("(F" + std::to_string(d + 6) + "." + std::to_string(d) + ")");
}

const Layout& thrust_field() {
  static const Layout thrust("(F12." + std::to_string(kThrustDecimals) + ")");
  return thrust;
}

std::string without_blanks(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

void write_points(Output& out, const std::vector<CurvePoint>& points, double dt) {
  static const Layout row("(1X,A,A)");
  const Layout time = time_field(dt);
  for (const CurvePoint& p : points) {
    write_record(out, row, {eng_number(p.t, time), eng_number(p.F, thrust_field())});
  }
}

}  // namespace

// Finds the fewest decimals, from 3, whose last place is no larger than dt. For dt = 0.00025 the
// step 0.001 is too coarse and 0.0001 is enough, so d = 4. The small tolerance absorbs the
// rounding left by the repeated division, which could otherwise add a decimal at dt = 0.0001. The
// limit of 9 also ends the loop for a zero or negative dt.
int time_decimals(double dt) {
  int d = 3;
  double step = 1e-3;
  while (d < 9 && step > dt * (1 + 1e-9)) {
    ++d;
    step /= 10;
  }
  return d;
}

std::string eng_time_text(double t, double dt) {
  return without_blanks(eng_number(t, time_field(dt)));
}

std::string eng_thrust_text(double F) { return without_blanks(eng_number(F, thrust_field())); }

std::string ascii_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    // A plain char may be signed, and a negative value would fail the comparison and index before
    // the table. As unsigned, 0xE7 gives index 39, the letter "c".
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0xC0) {
      out += kPlainLetters[b - 0xC0];
    } else {
      out += b >= ' ' && b < 0x7F ? c : '?';
    }
  }
  return out;
}

std::vector<CurvePoint> eng_curve_points(const Run& run, const Certification& cert) {
  const Series& F = run.s.F;
  return curve_points(std::span<const double>(F.data(), static_cast<std::size_t>(F.size())),
                      run.rec.dt, cert);
}

void write_eng_file(const Run& run, Output& log) {
  write_eng_file(run, log, eng_curve_points(run, run.cert));
}

void write_eng_file(const Run& run, Output& log, const std::vector<CurvePoint>& points) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a escrita do arquivo do motor para simuladores (.eng)");
  // clang-format on
  Output out = Output::file(result_path(run.in, ".eng"));
  write_comments(out, run, points.size());
  write_header(out, run);
  write_points(out, points, run.rec.dt);
  out.close();
}

}  // namespace korvel
