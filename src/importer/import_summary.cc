#include "importer/import_summary.h"

#include "importer/import_report.h"
#include "text/phrase.h"

namespace korvel {

namespace {

// clang-format off
constexpr struct {
  const char* record = "korvel importar: {} -> {}";
  const char* samples = "  {} amostras a {} Hz ({}), empuxo maximo {} N";
  const char* resampled_curve = "curva reamostrada";
  const char* kept = "mantidas";
  const char* interpolated = "interpoladas";
  const char* tare = "  tara {} N; ruido {} N (desvio padrao); Fzero sugerido {} N";
  const char* no_tare = "  tara nenhuma; ruido {} N (desvio padrao); Fzero sugerido {} N";
  const char* report = "  relatorio da importacao: {}";
  const char* case_written = "  caso: {} (com param.txt e korvel_dados_geral.txt)";
  const char* case_kept = "  arquivos do caso ja existentes mantidos (--substituir os reescreve)";
  const char* to_fill = "  falta preencher: {}";
} kSay;
// clang-format on

std::string num(double x) { return report_number(x); }

}  // namespace

std::string import_summary(const ImportOptions& o, const ImportTargets& t, const Conditioned& c,
                           const CaseDraft& draft) {
  const FixedRate& r = c.r;
  const Tare& tare = c.tare;
  std::string out;
  auto add = [&out](const std::string& line) { out += line + "\n"; };
  add(say(kSay.record, {o.file, t.record}));
  add(say(kSay.samples, {std::to_string(r.F.size()), std::to_string(r.w),
                         r.curve  ? kSay.resampled_curve
                         : r.kept ? kSay.kept
                                  : kSay.interpolated,
                         num(tare.peak)}));
  add(tare.applied ? say(kSay.tare, {num(tare.offset), num(tare.sd), num(tare.Fzero)})
                   : say(kSay.no_tare, {num(tare.sd), num(tare.Fzero)}));
  add(say(kSay.report, {t.report}));
  add(t.write_case ? say(kSay.case_written, {t.case_file}) : std::string(kSay.case_kept));
  for (const std::string& f : draft.to_fill) add(say(kSay.to_fill, {f}));
  return out;
}

}  // namespace korvel
