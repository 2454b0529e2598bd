#include "input/grain_file.h"

#include <cmath>
#include <filesystem>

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

}  // namespace

std::string grain_file_path() { return input_path(kGrainFileName); }

GrainFault grain_fault(const Grain& g) {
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
  if (g.N > 1000) return {1, "N = " + std::to_string(g.N) + ": mais de 1000 segmentos"};
  if (g.D > 10) return {2, "o diametro externo D = " + message_number(g.D) + in_metres};
  if (g.L0 > 10) return {4, "o comprimento L0 = " + message_number(g.L0) + in_metres};
  return {};
}

std::optional<Grain> read_grain_file(const std::string& path) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return std::nullopt;
  ListReader f = ListReader::open(path);
  Grain g;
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
  return input_line(std::to_string(g.N), "N - numero de segmentos do grao BATES") +
         input_line(csv_number(g.D), "D - diametro externo dos segmentos (m)") +
         input_line(csv_number(g.d0), "d0 - diametro do nucleo (m)") +
         input_line(csv_number(g.L0), "L0 - comprimento de cada segmento (m)") +
         input_line(csv_number(g.rho), "rho - densidade do propelente (kg/m3)") +
         input_line(std::to_string(g.E), "E - faces inibidas em cada segmento: 0, 1 ou 2");
}

void write_grain_file(const std::string& path, const Grain& g) {
  Output out = Output::file(path);
  out.write_block(grain_file_text(g));
  out.close();
}

double grain_web(const Grain& g) {
  const double radial = (g.D - g.d0) / 2;
  if (g.E >= 2) return radial;
  return std::fmin(radial, g.L0 / static_cast<double>(2 - g.E));
}

double grain_mass(const Grain& g) {
  return g.rho * (static_cast<double>(g.N) * kQuarterPi * (g.D * g.D - g.d0 * g.d0) * g.L0);
}

std::string mass_warning(double M, const Grain& g) {
  const double mg = grain_mass(g);
  const double difference = (M - mg) / mg;
  if (std::fabs(difference) <= kMassTolerance) return "";
  return "AVISO: a massa de propelente M = " + plain_number(1000 * M, 6) + " g difere " +
         plain_number(100 * difference, 3) + " % da massa da geometria do grao, " +
         plain_number(1000 * mg, 6) + " g (verifique a massa e as dimensoes do grao)";
}

}  // namespace korvel
