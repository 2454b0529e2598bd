/*
 * Reads the optional file of measurement uncertainties into run.unc_in and writes the same format
 * back. Values are found by position alone, so read_uncertainty_values and uncertainty_file_text
 * must keep one order. An unknown figure is NaN in memory and the kNotKnown words in the file; the
 * gap count uses -1 instead of NaN. The file may end after the calibration name, and the
 * source-clock values then keep their defaults.
 */
#include "input/uncertainty_file.h"

#include <cmath>
#include <filesystem>

#include "core/errors.h"
#include "core/output.h"
#include "core/paths.h"
#include "input/calibration_file.h"
#include "input/input_writer.h"
#include "text/csv.h"
#include "text/layout.h"
#include "text/list_input.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr std::size_t kNameLength = 255;

// A real, or the words that say it is not known (NaN).
double read_real_or_unknown(ListReader& f) {
  // Taken as text because the field may hold words; only then is it tried as a number.
  const std::string text = f.read_text(kNameLength);
  if (text == kNotKnown) return NAN;
  double v = 0;
  if (!parse_real(text, v))
    throw FileError(f.path(), f.line(), FileError::Kind::unreadable, printable_text(text));
  return v;
}

// A value read, which must lie at or above 0 and at most `most` (a figure no stand has: a budget
// built on it would be infinite or meaningless), or be not known.
double read_uncertainty(ListReader& f, const char* what, double most = 1e12) {
  const double v = read_real_or_unknown(f);
  // NaN fails this comparison and the next, so a value that is not known passes both.
  if (v < 0)
    throw FileError(f.path(), f.line(), FileError::Kind::refused,
                    std::string(what) + " nao pode ser negativo");
  if (v > most)
    throw FileError(f.path(), f.line(), FileError::Kind::refused,
                    std::string(what) + " passa de " + plain_number(most, 6) +
                        ": nenhuma bancada tem esse valor");
  return v;
}

// Whether a line that is not blank follows the line the latest read stopped in: files written
// before the source's clock was noted end after the calibration.
bool more_lines(const ListReader& f) {
  const std::string& b = f.bytes();
  std::size_t at = 0;
  for (long line = 0; line < f.line() && at < b.size(); ++line) {
    const std::size_t end = b.find('\n', at);
    at = end == std::string::npos ? b.size() : end + 1;
  }
  return b.find_first_not_of(" \t\r\n", at) != std::string::npos;
}

// The inverse of read_real_or_unknown: NaN goes out as the words that are read back as NaN.
std::string value_text(double v) { return std::isnan(v) ? input_text(kNotKnown) : csv_number(v); }

}  // namespace

UncertaintyInputs read_uncertainty_values(const std::string& path) {
  ListReader f = ListReader::open(path);
  UncertaintyInputs in;
  in.ruido = read_uncertainty(f, "o desvio padrao do ruido");
  in.rho = read_real_or_unknown(f);
  // NaN is let through first, because the negated range test would refuse it. The limits are open:
  // 0.99 passes, 1 does not.
  if (!std::isnan(in.rho) && !(in.rho > -1 && in.rho < 1))
    throw FileError(path, f.line(), FileError::Kind::refused,
                    "a autocorrelacao do ruido deve estar entre -1 e 1, exclusive");
  in.tara = f.read_real();
  // Written as a negated test so that NaN is refused too; the tare has no unknown form.
  if (!(std::fabs(in.tara) <= 1e12))
    throw FileError(path, f.line(), FileError::Kind::refused,
                    "a tara deve ser um numero finito de no maximo 1e12 N");
  in.u_tara = read_uncertainty(f, "a incerteza da tara");
  in.resolucao = read_uncertainty(f, "a resolucao");
  // The same bounds as the options that write them (ppm, g, %).
  in.relogio = read_uncertainty(f, "a incerteza do relogio", 1e6);
  in.u_massa = read_uncertainty(f, "a incerteza da massa", 1e9);
  in.u_carga = read_uncertainty(f, "a incerteza da escala", 100);
  in.arquivo_cal = std::string(trimmed(f.read_text(kNameLength)));
  if (!more_lines(f)) return in;
  in.taxa_mediana = read_uncertainty(f, "a taxa mediana da origem");
  in.taxa_minima = read_uncertainty(f, "a taxa mais baixa da origem");
  in.taxa_desvio = read_uncertainty(f, "o desvio da taxa da origem");
  const double gaps = read_uncertainty(f, "o numero de lacunas da origem");
  // Checked as a double before the cast: 2.5 is refused, 3 becomes 3, and an unknown count becomes
  // -1.
  if (!std::isnan(gaps) && !(gaps == std::floor(gaps) && gaps < 1e15))
    throw FileError(path, f.line(), FileError::Kind::refused,
                    "o numero de lacunas da origem deve ser inteiro");
  in.lacunas = std::isnan(gaps) ? -1 : static_cast<long>(gaps);
  in.maior_lacuna = read_uncertainty(f, "a maior lacuna da origem");
  return in;
}

void read_uncertainty_file(Run& run) {
  // Reset before anything can fail, so a missing file or a failed read leaves the defaults and not
  // the values of an earlier reading.
  run.unc_in = UncertaintyInputs{};
  const std::string path = uncertainty_file_path();
  std::error_code ignored;
  // With the error code the test does not throw; a path that cannot be examined is treated like an
  // absent file.
  if (!std::filesystem::exists(path, ignored)) return;
  UncertaintyInputs in = read_uncertainty_values(path);
  if (!in.arquivo_cal.empty()) {
    // An empty name means no calibration. A failure here throws before run.unc_in is assigned, so
    // no half-read set is kept.
    in.cal = read_calibration(input_path(in.arquivo_cal));
    in.calibrated = true;
  }
  in.given = true;
  run.unc_in = std::move(in);
}

std::string uncertainty_file_text(const UncertaintyInputs& v) {
  // clang-format off
  std::string text =
         input_line(value_text(v.ruido), "ruido - desvio padrao do ruido da linha de base (N)") +
         input_line(value_text(v.rho), "rho - autocorrelacao do ruido entre amostras vizinhas") +
         input_line(csv_number(v.tara), "tara - tara subtraida do registro (N)") +
         input_line(value_text(v.u_tara), "u_tara - incerteza padrao da tara (N)") +
         input_line(value_text(v.resolucao), "resolucao - passo da leitura (N)") +
         input_line(value_text(v.relogio), "relogio - incerteza padrao do intervalo entre amostras (ppm)") +
         input_line(value_text(v.u_massa), "u_massa - incerteza padrao da massa de propelente (g)") +
         input_line(value_text(v.u_carga), "u_carga - incerteza padrao relativa da escala sem calibracao (%)") +
         input_line(input_text(v.arquivo_cal), "arquivo_cal - calibracao (.cal) em entrada/, '' sem");
  // With the median rate, the lowest rate and the gap count all unknown, the text stops after the
  // calibration, the short form more_lines recognises.
  if (std::isnan(v.taxa_mediana) && std::isnan(v.taxa_minima) && v.lacunas < 0) return text;
  // Turns -1 back into NaN so that value_text writes the words, not a negative count the reader
  // would refuse.
  const double gaps = v.lacunas < 0 ? NAN : static_cast<double>(v.lacunas);
  return text +
         input_line(value_text(v.taxa_mediana), "taxa_mediana - 1/intervalo mediano das amostras da origem (Hz)") +
         input_line(value_text(v.taxa_minima), "taxa_minima - 1/maior intervalo fora das lacunas (Hz)") +
         input_line(value_text(v.taxa_desvio), "taxa_desvio - desvio padrao de 1/intervalo (Hz)") +
         input_line(value_text(gaps), "lacunas - intervalos maiores que 3 intervalos medianos") +
         input_line(value_text(v.maior_lacuna), "maior_lacuna - o maior deles (s), 0 sem lacunas");
  // clang-format on
}

void write_uncertainty_file(const std::string& path, const UncertaintyInputs& values) {
  Output out = Output::file(path);
  out.write_block(uncertainty_file_text(values));
  out.close();
}

}  // namespace korvel
