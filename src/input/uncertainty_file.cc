#include "input/uncertainty_file.h"

#include <filesystem>

#include "core/errors.h"
#include "core/output.h"
#include "core/paths.h"
#include "input/calibration_file.h"
#include "input/input_writer.h"
#include "text/csv.h"
#include "text/layout.h"
#include "text/list_input.h"

namespace korvel {

namespace {

constexpr std::size_t kNameLength = 255;

// A value read, which must lie at or above 0 (NaN cannot: the reader refuses it).
double read_uncertainty(ListReader& f, const char* what) {
  const double v = f.read_real();
  if (!(v >= 0))
    throw FileError(f.path(), f.line(), FileError::Kind::refused,
                    std::string(what) + " nao pode ser negativo");
  return v;
}

}  // namespace

UncertaintyInputs read_uncertainty_values(const std::string& path) {
  ListReader f = ListReader::open(path);
  UncertaintyInputs in;
  in.ruido = read_uncertainty(f, "o desvio padrao do ruido");
  in.rho = f.read_real();
  if (!(in.rho > -1 && in.rho < 1))
    throw FileError(path, f.line(), FileError::Kind::refused,
                    "a autocorrelacao do ruido deve estar entre -1 e 1, exclusive");
  in.tara = f.read_real();
  in.u_tara = read_uncertainty(f, "a incerteza da tara");
  in.resolucao = read_uncertainty(f, "a resolucao");
  in.relogio = read_uncertainty(f, "a incerteza do relogio");
  in.u_massa = read_uncertainty(f, "a incerteza da massa");
  in.u_carga = read_uncertainty(f, "a incerteza da escala");
  in.arquivo_cal = std::string(trimmed(f.read_text(kNameLength)));
  return in;
}

void read_uncertainty_file(Run& run) {
  run.unc_in = UncertaintyInputs{};
  const std::string path = uncertainty_file_path();
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return;
  UncertaintyInputs in = read_uncertainty_values(path);
  if (!in.arquivo_cal.empty()) {
    in.cal = read_calibration(input_path(in.arquivo_cal));
    in.calibrated = true;
  }
  in.given = true;
  run.unc_in = std::move(in);
}

std::string uncertainty_file_text(const UncertaintyInputs& v) {
  // clang-format off
  return input_line(csv_number(v.ruido), "ruido - desvio padrao do ruido da linha de base (N)") +
         input_line(csv_number(v.rho), "rho - autocorrelacao do ruido entre amostras vizinhas") +
         input_line(csv_number(v.tara), "tara - tara subtraida do registro (N)") +
         input_line(csv_number(v.u_tara), "u_tara - incerteza padrao da tara (N)") +
         input_line(csv_number(v.resolucao), "resolucao - passo da leitura (N)") +
         input_line(csv_number(v.relogio), "relogio - incerteza padrao do intervalo entre amostras (ppm)") +
         input_line(csv_number(v.u_massa), "u_massa - incerteza padrao da massa de propelente (g)") +
         input_line(csv_number(v.u_carga), "u_carga - incerteza padrao relativa da escala sem calibracao (%)") +
         input_line(input_text(v.arquivo_cal), "arquivo_cal - calibracao (.cal) em entrada/, '' sem");
  // clang-format on
}

void write_uncertainty_file(const std::string& path, const UncertaintyInputs& values) {
  Output out = Output::file(path);
  out.write_block(uncertainty_file_text(values));
  out.close();
}

}  // namespace korvel
