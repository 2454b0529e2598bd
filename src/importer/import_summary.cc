/*
 * Builds the text an import prints at its end; nothing is computed or written to disk here. The
 * wording sits in one table of templates, kSay, and the functions below pick a template, fill it
 * with values settled by the earlier steps and append the line to one string. The order of the
 * appends is the order on the console: the record, what happened to its rows, tare and warnings,
 * then the files. The write flags of the targets must still be those decided before the import
 * wrote anything, since they tell a written file from a kept one.
 */
#include "importer/import_summary.h"

#include <utility>
#include <vector>

#include "core/message_text.h"
#include "core/phrase.h"

namespace korvel {

namespace {

// clang-format off
constexpr struct {
  // Each {} is filled in order from the list given to say, so moving, adding or removing one here
  // means changing the call that uses the template.
  const char* record = "korvel importar: {} -> {}";
  const char* samples = "  {} amostras a {} Hz ({}), empuxo maximo {} N";
  const char* pressure_file = "  pressao do arquivo {}, interpolada nos tempos do registro";
  const char* resampled_curve = "curva reamostrada";
  const char* kept = "mantidas";
  const char* interpolated = "interpoladas";
  const char* tare = "  tara {} N; ruido {} N (desvio padrao); Fzero sugerido {} N";
  const char* no_tare = "  tara nenhuma; ruido {} N (desvio padrao); Fzero sugerido {} N";
  const char* report = "  relatorio da importacao: {}";
  const char* case_written = "  caso: {} (com param.txt e korvel_dados_geral.txt)";
  const char* case_kept = "  arquivos do caso ja existentes mantidos (--substituir os reescreve)";
  const char* some_kept = "  escritos: {}; mantidos os que ja existiam: {} (--substituir os reescreve)";
  const char* to_fill = "  falta preencher: {}";
  // This template and no_burn take the start level alone, while not_quiet takes the variation
  // first and then the level.
  const char* burning_at_start = "  AVISO: tara nenhuma: o registro comeca ja queimando (sem linha de base); nivel no inicio {} N, o zero do arquivo foi mantido";
  const char* no_burn = "  AVISO: tara nenhuma: o empuxo nao sobe claramente acima do nivel do inicio; nivel no inicio {} N, o zero do arquivo foi mantido";
  const char* not_quiet = "  AVISO: tara nenhuma: o inicio do registro nao e quieto (varia {} N antes da queima); nivel no inicio {} N, o zero do arquivo foi mantido";
  // This template and many_dropped are filled by one call with the same five values, so their
  // placeholders must stay alike in number and order.
  const char* dropped = "  linhas de dados puladas: {} de {} (incompletas, com campo vazio ou outro numero de campos: {}; com nan: {}); a primeira na linha {}";
  const char* many_dropped = "  AVISO: linhas de dados puladas: {} de {} (incompletas, com campo vazio ou outro numero de campos: {}; com nan: {}); a primeira na linha {}";
  const char* merged = "  amostras de tempo repetido juntadas pela media: {}; a primeira na linha {}";
  const char* sorted = "  amostras reordenadas pelo tempo (--ordenar): {}";
  const char* resampled = "  amostras do arquivo interpoladas linearmente na grade de {} Hz: {}";
  const char* resampled_gaps = "  amostras do arquivo interpoladas linearmente na grade de {} Hz: {}; lacunas cobertas: {} (a maior de {} s)";
  const char* negative_burn = "  AVISO: o empuxo fica negativo durante a queima (minimo {} N): a celula de carga esta ligada ao contrario? --inverter troca o sinal";
  // Only the reading is filled in: the 101325 Pa is plain text here and follows no constant of the
  // program.
  const char* pressure_rest_odd = "  AVISO: a pressao le {} Pa em repouso (primeira amostra, antes do empuxo), nem 0 nem a pressao ambiente: um transdutor com desvio ou uma pressao relativa? --pressao-relativa faz dessa leitura o zero (e soma pa = 101325 Pa)";
  const char* stepped = "  AVISO: o nivel antes da queima mudou de {} N para {} N em t = {} s: a tara e o nivel de logo antes da queima";
  const char* spikes = "  amostras isoladas fora da linha de base, deixadas fora da tara: {} (a primeira em t = {} s: {} N)";
} kSay;
// clang-format on

std::string num(double x) { return message_number(x); }
std::string count(long n) { return std::to_string(n); }

// The rows and samples not written as they were: passed over, merged, sorted, interpolated.
void data_lines(const StandRead& read, const Conditioned& c, std::string& out) {
  auto add = [&out](const std::string& line) { out += line + "\n"; };
  const RowCounts& rows = read.table.counts;
  const long passed = rows.incomplete + rows.not_a_number;
  // The row counts are used only for a stand file read as a table; other forms get no line on
  // skipped rows.
  if (read.form == StandRead::Form::table && passed > 0) {
    const long all = rows.rows_read - rows.blank;
    // Multiplying instead of dividing keeps the 1 % test in whole numbers: of 300 rows that are
    // not blank, 3 passed over give 300 > 300, false, and the plain line; 4 give 400 > 300 and the
    // AVISO. The line number falls back to 0 when no row was quoted, because front() of an empty
    // list is undefined.
    add(say(100 * passed > all ? kSay.many_dropped : kSay.dropped,
            {count(passed), count(all), count(rows.incomplete), count(rows.not_a_number),
             count(rows.first_passed.empty() ? 0 : rows.first_passed.front().line)}));
  }
  const FixedRate& r = c.r;
  if (r.duplicates > 0) add(say(kSay.merged, {count(r.duplicates), count(r.first_duplicate_line)}));
  if (r.sorted > 0) add(say(kSay.sorted, {count(r.sorted)}));
  // A curve has its own wording on the samples line, and kept samples were not interpolated, so
  // neither gets this line.
  if (!r.kept && !r.curve) {
    const std::string n = count(static_cast<long>(c.samples)), w = count(r.w);
    add(r.gaps > 0 ? say(kSay.resampled_gaps, {w, n, count(r.gaps), num(r.longest_gap)})
                   : say(kSay.resampled, {w, n}));
  }
}

}  // namespace

std::string import_summary(const ImportOptions& o, const ImportTargets& t, const StandRead& read,
                           const Conditioned& c, const RecordNotes& notes, const CaseDraft& draft) {
  const FixedRate& r = c.r;
  const Tare& tare = c.tare;
  std::string out;
  auto add = [&out](const std::string& line) { out += line + "\n"; };
  add(say(kSay.record, {o.file, t.record}));
  // The curve test comes before the kept test, so a record with both flags set is called a
  // resampled curve.
  add(say(kSay.samples, {std::to_string(r.F.size()), std::to_string(r.w),
                         r.curve  ? kSay.resampled_curve
                         : r.kept ? kSay.kept
                                  : kSay.interpolated,
                         num(tare.peak)}));
  if (!o.pressure_file.empty()) add(say(kSay.pressure_file, {o.pressure_file}));
  data_lines(read, c, out);
  if (!notes.range_warning.empty()) add("  " + notes.range_warning);
  if (!notes.sampling_warning.empty()) add("  " + notes.sampling_warning);
  add(tare.applied ? say(kSay.tare, {num(tare.offset), num(tare.sd), num(tare.Fzero)})
                   : say(kSay.no_tare, {num(tare.sd), num(tare.Fzero)}));
  if (tare.negative_burn) add(say(kSay.negative_burn, {num(tare.lowest)}));
  // Dividing the sample index by the rate gives seconds, and the cast keeps the fraction: index
  // 250 at 1000 Hz is 0.25 s.
  if (tare.stepped)
    add(say(kSay.stepped, {num(tare.level_before), num(tare.offset),
                           num(static_cast<double>(tare.begin) / r.w)}));
  // Only spikes is tested before front() is taken of both lists, so spike_values must hold an
  // entry whenever spikes does.
  if (!tare.spikes.empty())
    add(say(kSay.spikes,
            {count(static_cast<long>(tare.spikes.size())),
             num(static_cast<double>(tare.spikes.front()) / r.w), num(tare.spike_values.front())}));
  // A missing baseline is no news for a resampled curve or when the options keep the file's zero.
  // Any fault other than no_burn and not_quiet falls through to the burning_at_start text, so a
  // new fault needs its own branch.
  if (!tare.baseline && !r.curve && !o.keep_zero) {
    const std::string start = num(tare.start_level);
    add(tare.fault == BaselineFault::no_burn ? say(kSay.no_burn, {start})
        : tare.fault == BaselineFault::not_quiet
            ? say(kSay.not_quiet, {num(tare.start_change), start})
            : say(kSay.burning_at_start, {start}));
  }
  if (c.rest.odd) add(say(kSay.pressure_rest_odd, {num(c.rest.level)}));
  add(say(kSay.report, {t.report}));
  std::string written, kept;
  // The pairs hold pointers to the strings of t, which outlives the list, so no path is copied.
  std::vector<std::pair<bool, const std::string*>> files = {{t.write_parameters, &t.parameters},
                                                            {t.write_general, &t.general},
                                                            {t.write_case, &t.case_file},
                                                            {t.write_origin, &t.origin},
                                                            {t.write_uncertainty, &t.uncertainty}};
  // Grain and formulation join the list only when the import has them: their write flag is also
  // false when they were not asked for, and they would then be reported as kept.
  if (notes.grain) files.push_back({t.write_grain, &t.grain});
  if (!o.formula.empty() || !o.formula_file.empty())
    files.push_back({t.write_formulation, &t.formulation});
  // The flag picks the string, and a comma goes before every path but the first in it: flags true,
  // false, true give two paths in written and one in kept.
  for (const auto& [write, path] : files)
    (write ? written : kept) += (write ? written : kept).empty() ? *path : ", " + *path;
  // With nothing kept, the short line naming the case file is enough; the lists of paths are
  // printed only when some files were written and others kept.
  if (kept.empty())
    add(say(kSay.case_written, {t.case_file}));
  else if (written.empty())
    add(kSay.case_kept);
  else
    add(say(kSay.some_kept, {written, kept}));
  if (!notes.mass_warning.empty()) add("  " + notes.mass_warning);
  for (const std::string& f : draft.to_fill) add(say(kSay.to_fill, {f}));
  return out;
}

}  // namespace korvel
