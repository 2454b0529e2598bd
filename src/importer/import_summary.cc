#include "importer/import_summary.h"

#include "core/message_text.h"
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
  const char* burning_at_start = "  AVISO: tara nenhuma: o registro comeca ja queimando (sem linha de base); nivel no inicio {} N, o zero do arquivo foi mantido";
  const char* no_burn = "  AVISO: tara nenhuma: o empuxo nao sobe claramente acima do nivel do inicio; nivel no inicio {} N, o zero do arquivo foi mantido";
  const char* not_quiet = "  AVISO: tara nenhuma: o inicio do registro nao e quieto (varia {} N antes da queima); nivel no inicio {} N, o zero do arquivo foi mantido";
  const char* stepped = "  AVISO: o nivel antes da queima mudou de {} N para {} N em t = {} s: a tara e o nivel de logo antes da queima";
  const char* spike = "  1 amostra isolada fora da linha de base, deixada fora da tara (em t = {} s: {} N)";
  const char* spikes = "  {} amostras isoladas fora da linha de base, deixadas fora da tara (a primeira em t = {} s: {} N)";
} kSay;
// clang-format on

std::string num(double x) { return message_number(x); }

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
  if (tare.stepped)
    add(say(kSay.stepped, {num(tare.level_before), num(tare.offset),
                           num(static_cast<double>(tare.begin) / r.w)}));
  if (!tare.spikes.empty())
    add(say(kSay.spikes,
            {std::to_string(tare.spikes.size()),
             num(static_cast<double>(tare.spikes.front()) / r.w), num(tare.spike_values.front())}));
  if (!tare.baseline && !r.curve && !o.keep_zero) {
    const std::string start = num(tare.start_level);
    add(tare.fault == BaselineFault::no_burn ? say(kSay.no_burn, {start})
        : tare.fault == BaselineFault::not_quiet
            ? say(kSay.not_quiet, {num(tare.start_change), start})
            : say(kSay.burning_at_start, {start}));
  }
  add(say(kSay.report, {t.report}));
  add(t.write_case ? say(kSay.case_written, {t.case_file}) : std::string(kSay.case_kept));
  for (const std::string& f : draft.to_fill) add(say(kSay.to_fill, {f}));
  return out;
}

}  // namespace korvel
