/*
 * Turns the options, the targets and the conditioned record into a list of files held in memory,
 * then writes that list to the case folder in one go. draft_inputs asks the targets, file by file,
 * whether an optional input is to be written, and draft_case adds the report behind them. The
 * helpers before them fill in the values from the options, the data and fixed defaults. Text is
 * built while drafting, so a bad formulation stops the import before write_case_folder touches the
 * disk; the record differs in that its writer runs during the writing.
 */
#include "importer/case_draft.h"

#include <filesystem>

#include "core/file_set.h"
#include "core/folder_swap.h"
#include "core/platform.h"
#include "core/read_file.h"
#include "importer/import_report.h"
#include "input/input_writer.h"
#include "input/motor_file.h"
#include "input/read_inputs.h"
#include "input/uncertainty_file.h"
#include "thermo/formulation_file.h"
#include "thermo/ideal_file.h"

namespace korvel {

namespace {

ParameterValues parameters() { return {{"1.0E-6"}, {"1.0"}, {"100"}, {"1000.0"}}; }

GeneralDataValues general_data(const ImportTargets& t, const Conditioned& c) {
  GeneralDataValues g;
  g.arquivo_caso = {input_text(t.name + "_caso.txt", kTextLength)};
  g.automatico = {"1"};
  g.tolIt = {"0.01"};
  g.tqmin = {"0.1"};
  g.Fzero = {input_real(c.tare.Fzero, 6), ", sugerida pelo ruido"};
  return g;
}

// The formulation file of --formula or --formula-arquivo, its ingredients checked against the
// library (CaseError or FileError otherwise, before anything is written).
std::string formulation_of(const ImportOptions& o) {
  if (!o.formula_file.empty()) {
    const std::string text = read_file(o.formula_file);
    // An ideal file is parsed here for its errors alone, and the text as read is what gets
    // written. Other text goes on to be split into ingredients below.
    if (is_ideal_file_text(text)) {
      read_ideal_file(text, o.formula_file);  // refuses a bad file before anything is written
      return text;
    }
  }
  const IngredientLibrary library;
  const std::vector<std::string> parts =
      o.formula_file.empty() ? formulation_parts(o.formula, "--formula")
                             : formulation_parts(read_file(o.formula_file), o.formula_file);
  return formulation_file_text(read_formulation(parts, library));
}

std::string title_of(const ImportOptions& o, const StandRead& read) {
  if (!o.titulo.empty()) return o.titulo;
  if (!read.title.empty()) return read.title;
  return "Ensaio importado de " + path_name(fs_path(o.file).filename());
}

CaseValues case_values(const ImportOptions& o, const ImportTargets& t, const StandRead& read,
                       const Conditioned& c, const std::optional<double>& M,
                       std::vector<std::string>& to_fill) {
  const char* fill = ": preencha com o valor medido";
  const char* seed = ", semente da definicao automatica";
  // Sample index times dt gives seconds: at w = 1000, a rise at sample 500 gives ti = 0.5.
  const double dt = 1.0 / c.r.w;
  CaseValues v;
  v.original = {input_text(t.name + ".txt", kRecordNameLength)};
  v.ti = {input_real(static_cast<double>(c.tare.i_rise) * dt, 9), seed};
  v.tf = {input_real(static_cast<double>(c.tare.i_fall) * dt, 9), seed};
  v.Fcor = {"0.0", ", substituido pela definicao automatica"};
  v.M = M ? InputValue{input_real(*M, 15)} : InputValue{"PREENCHA_M_kg", fill};
  v.w = {input_integer(c.r.w)};
  // One more than the samples of the record: 5000 samples give nmax = 5001.
  v.nmax = {input_integer(static_cast<int64_t>(c.r.F.size()) + 1)};
  v.torig = {"0"};
  v.graficos = {o.no_plots ? "0" : "1"};
  v.reservado = {"0"};
  v.Dg = o.Dg ? InputValue{input_real(*o.Dg, 15)} : InputValue{"PREENCHA_Dg_m", fill};
  v.pa = {"101325.0"};
  // --expansao wins; without it a known De chooses 2, otherwise 1 is written. De also counts as
  // known when a design file supplied it.
  v.expansao = {input_integer(o.expansao ? *o.expansao : o.De ? 2 : 1)};
  v.De = {input_real(o.De.value_or(0.0), 15)};
  v.propellant = {input_integer(o.propellant.value_or(0))};
  v.caso = {input_text(t.name, kTextLength)};
  // The title as written: the plot scripts make gnuplot show it so (enhanced_title).
  v.titulo = {input_text(title_of(o, read), kTextLength)};
  // The line numbers are literal text, so a change in the order in which case_file writes its
  // values must be repeated here.
  if (!M) to_fill.push_back("M (linha 5 de " + t.case_file + ")");
  if (!o.Dg) to_fill.push_back("Dg (linha 11 de " + t.case_file + ")");
  return v;
}

}  // namespace

CaseDraft draft_inputs(const ImportOptions& o, const ImportTargets& t, const StandRead& read,
                       const Conditioned& c, const RecordNotes& notes) {
  CaseDraft d;
  d.files.push_back(
      {t.record, {}, [&c](Output& out) { write_load_cell_record(out, c.r.w, c.r.F, c.r.P); }});
  if (t.write_parameters) d.files.push_back({t.parameters, parameter_file(parameters())});
  if (t.write_general) d.files.push_back({t.general, general_data_file(general_data(t, c))});
  // case_values also appends to d.to_fill, so the list stays empty when an existing case file is
  // kept.
  if (t.write_case)
    d.files.push_back({t.case_file, case_file(case_values(o, t, read, c, notes.M, d.to_fill))});
  if (t.write_origin) d.files.push_back({t.origin, origin_file_text(notes.origin)});
  if (t.write_uncertainty) d.files.push_back({t.uncertainty, uncertainty_file_text(notes.budget)});
  if (t.write_calibration) d.files.push_back({t.calibration, read.calibration.bytes});
  // Dereferenced without a test: write_grain may be true only when notes.grain holds a grain.
  if (t.write_grain) d.files.push_back({t.grain, grain_file_text(*notes.grain)});
  if (t.write_motor) d.files.push_back({t.motor, motor_file_text(o.motor.motor)});
  if (t.write_formulation) d.files.push_back({t.formulation, formulation_of(o)});
  return d;
}

void write_case_folder(const ImportTargets& t, const CaseDraft& d) {
  FileSet set;
  for (const char* sub : {"resultados", "gnu"}) set.make_folder(in_folder(t.folder, sub));
  // entrada/ is replaced as a whole: its new files are written into a new folder beside it that
  // holds the files kept, which then takes its place in one step.
  const std::string entrada = in_folder(t.folder, "entrada");
  std::vector<std::string> replaced;
  // Leaves the path relative to entrada: with entrada = "x/entrada" (9 characters),
  // "x/entrada/a.txt" is cut at 10 and gives "a.txt". This holds only for paths inside entrada, so
  // a draft file meant for another folder cannot simply be added to the list.
  for (const DraftFile& f : d.files) replaced.push_back(f.path.substr(entrada.size() + 1));
  FolderSwap swap(entrada, replaced);
  for (const DraftFile& f : d.files) {
    Output& out = set.add(swap.inside(f.path));
    if (f.write)
      f.write(out);
    else
      out.write_block(f.bytes);
  }
  // The files must be complete in the new folder before it takes the place of entrada, so the set
  // is committed before the swap.
  set.commit();
  swap.commit();
}

CaseDraft draft_case(const ImportOptions& o, const ImportTargets& t, const StandRead& read,
                     const Conditioned& c, const RecordNotes& notes) {
  CaseDraft d = draft_inputs(o, t, read, c, notes);
  d.files.push_back({t.report, import_report(o, t, read, c, notes)});
  return d;
}

}  // namespace korvel
