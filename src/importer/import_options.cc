#include "importer/import_options.h"

#include <cmath>

namespace korvel {

namespace {

// The grain's options in the order of grain_fault's values (1 N ... 6 E).
constexpr const char* kGrainOptions[] = {
    "--graos", "--diametro-grao", "--nucleo", "--comprimento-grao", "--densidade", "--inibidas"};

// The five options of the grain that are not given, "" when all are (or none is).
std::string missing_grain_options(const GrainOptions& g) {
  const bool given[] = {g.N.has_value(), g.D.has_value(), g.d0.has_value(), g.L0.has_value(),
                        g.rho.has_value()};
  std::string missing;
  int count = 0;
  for (int k = 0; k < 5; ++k) {
    if (given[k]) continue;
    missing += (missing.empty() ? "" : ", ") + std::string(kGrainOptions[k]);
    ++count;
  }
  if (count == 0 || (count == 5 && !g.E)) return "";
  return (count == 1 ? "falta " : "faltam ") + missing;
}

}  // namespace

std::optional<Grain> grain_of(const ImportOptions& o) {
  const GrainOptions& g = o.grain;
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
    if (o.u_scale > 0)
      return "--calibracao e --incerteza-carga nao vao juntas: com a calibracao a incerteza da "
             "escala vem do arquivo .cal";
  }
  if (const std::string missing = missing_grain_options(o.grain); !missing.empty())
    return "o grao pede --graos, --diametro-grao, --nucleo, --comprimento-grao e --densidade "
           "juntas: " +
           missing;
  if (const std::optional<Grain> g = grain_of(o)) {
    const GrainFault fault = grain_fault(*g);
    if (fault.value != 0)
      return "valor invalido para " + std::string(kGrainOptions[fault.value - 1]) + ": " +
             fault.why;
    if (!std::isfinite(grain_mass(*g)))
      return "a massa da geometria do grao nao cabe num numero (--diametro-grao, "
             "--comprimento-grao, --densidade)";
  }
  return "";
}

}  // namespace korvel
