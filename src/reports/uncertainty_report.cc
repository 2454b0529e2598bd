/*
 * Lays out an uncertainty budget that has already been computed as a text report and a CSV; apart
 * from shares, expanded parts and the ends of the class interval, it calculates nothing. Both
 * outputs take their figures from figures_of, so they show the same ones in the same order. Within
 * a figure, parts runs parallel to the budget's sources, and a NaN part means a source not known,
 * which is printed in words with what would supply it. The text is built in Windows-1252 through
 * fixed layouts, whose values must be passed in the order the layout uses them.
 */
#include "reports/uncertainty_report.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "analysis/uncertainty.h"
#include "core/paths.h"
#include "reports/run_log.h"
#include "text/csv.h"
#include "text/layout.h"

namespace korvel {

namespace {

// The member pointer ties a row to its result in Uncertainty, so a figure added to kFigures
// appears in both reports with no other change here.
struct FigureRow {
  const char* name;
  const char* title;  // the heading of its table (Windows-1252)
  const char* unit;   // as the reports print it
  // Kept apart from unit because the two files differ for the total impulse: "Ns" in the text,
  // "N.s" in the CSV.
  const char* csv_unit;
  FigureUncertainty Uncertainty::*figure;
};

// clang-format off
constexpr FigureRow kFigures[] = {
    {"Itc", "IMPULSO TOTAL DA CURVA INTEIRA", "Ns", "N.s", &Uncertainty::Itc},
    {"Fpico", "EMPUXO M\xC1" "XIMO", "N", "N", &Uncertainty::Fpico},
    {"Fmed5", "EMPUXO M\xC9" "DIO ENTRE t5i E t5f", "N", "N", &Uncertainty::Fmed5},
    {"tq5", "TEMPO DE QUEIMA ENTRE 5 % DO EMPUXO M\xC1" "XIMO", "s", "s", &Uncertainty::tq5},
    {"Is", "IMPULSO ESPEC\xCD" "FICO", "s", "s", &Uncertainty::Is},
};

// The id must equal the string used in Uncertainty::sources; the CSV prints that id and only the
// text report uses the accented name.
struct SourceName {
  const char* id;
  const char* text;  // Windows-1252
};
// Literals are split after a hex escape because the escape takes in any hex digit that follows:
// unsplit, the d of "ru\xED" "do" would become part of it.
constexpr SourceName kSourceNames[] = {
    {"ruido", "ru\xED" "do"}, {"zero", "zero"}, {"calibracao", "calibra\xE7\xE3" "o"},
    {"cargas", "cargas"}, {"escala", "escala"}, {"resolucao", "resolu\xE7\xE3" "o"},
    {"relogio", "rel\xF3" "gio"}, {"massa", "massa"},
};
// clang-format on

std::string_view source_text(const std::string& id) {
  for (const SourceName& s : kSourceNames)
    if (id == s.id) return s.text;
  // A source with no entry in the table is shown by its id. The view then borrows the caller's
  // string, which must outlive it.
  return id;
}

// The pointers lead into the static kFigures and stay valid after the return. The specific impulse
// is recognised by its member pointer and dropped when the budget has none.
std::vector<const FigureRow*> figures_of(const Uncertainty& u) {
  std::vector<const FigureRow*> rows;
  for (const FigureRow& f : kFigures)
    if (f.figure != &Uncertainty::Is || u.has_Is) rows.push_back(&f);
  return rows;
}

constexpr const char* kNotKnown =
    "n\xE3"
    "o informada";

// One line of the sources, after a blank one: label, then the value or what says it is not known.
void source_line(Output& out, const char* label, double value, const char* tail = "") {
  // NaN is the mark of a value not known and chooses the layout with words; the tail follows in
  // both cases, so callers pass one only when it applies.
  static const Layout known("(/,'   ',A,1PE15.6,A)");
  static const Layout unknown("(/,'   ',A,'  ',A,A)");
  if (std::isnan(value))
    write_record(out, unknown, {label, kNotKnown, tail});
  else
    write_record(out, known, {label, value, tail});
}

void write_sources(Output& out, const Uncertainty& u, const UncertaintyInputs& in) {
  // clang-format off
  static const Layout opening(
      "(/,/,' ---------- INCERTEZA DOS RESULTADOS DA CERTIFICA\xC7\xC3" "O ----------',/,/,/,"
      "'   incertezas padr\xE3" "o de primeira ordem, combinadas pela raiz da soma dos quadrados;',/,"
      "'   U = k u, k = 2 (cerca de 95 %)',/,/,/,"
      "' ---------- FONTES ----------',/)");
  static const Layout calibrated(
      "(/,'   arquivo   = calibra\xE7\xE3" "o ',A,', grau ',I1,', ',A,' pontos',/,/,"
      "'   desvio    = desvio residual da calibra\xE7\xE3" "o (N) = ',1PE15.6,/,/,"
      "'   cargas    = incerteza das cargas de refer\xEA" "ncia: ',A)");
  // The opening states k = 2 as fixed text, while the figures below print u.k: a change of the
  // factor has to be made in both places.
  write_record(out, opening, {});
  // The noise is of use only with its autocorrelation: without rho it is shown as not known even
  // when ruido holds a number.
  const double noise = std::isnan(in.rho) ? NAN : in.ruido;
  source_line(out, "ru\xED" "do     = desvio padr\xE3" "o do ru\xED" "do da linha de base (N) = ", noise,
              std::isnan(noise) ? " (uma linha de base quieta no registro o d\xE1" ")" : "");
  source_line(out, "rho       = autocorrela\xE7\xE3" "o do ru\xED" "do entre amostras vizinhas = ", in.rho);
  source_line(out, "u_tara    = incerteza padr\xE3" "o da tara, a mesma em toda a curva (N) = ", in.u_tara);
  // The scale is described either by the calibration or by one relative uncertainty in percent,
  // never by both.
  if (in.calibrated) {
    const Calibration& c = in.cal;
    write_record(out, calibrated,
                 {"entrada/" + in.arquivo_cal, c.grau, std::to_string(c.pontos), c.desvio_residual,
                  c.u_cargas.empty() ? "sem" : "as do arquivo de pontos"});
  } else {
    source_line(out, "u_carga   = incerteza padr\xE3" "o relativa da escala (%) = ", in.u_carga,
                std::isnan(in.u_carga) ? " (--incerteza-carga PCT ou --calibracao ARQ.cal a d\xE1" ")" : "");
  }
  // Prints the step itself and gives its u only as a formula: a step of 0.12 N means u =
  // 0.12/3.464 = 0.0346 N.
  source_line(out, "resolu\xE7\xE3" "o = passo da leitura (N); u = resolu\xE7\xE3" "o/raiz(12) = ", in.resolucao);
  // Read from the budget, unlike the lines around it, so that an assumed clock uncertainty is
  // printed too, with the note that it is assumed.
  source_line(out, "rel\xF3" "gio   = incerteza padr\xE3" "o do intervalo entre amostras (ppm) = ", u.relogio,
              u.clock_assumed ? " (suposta: a de um rel\xF3" "gio de quartzo; --incerteza-relogio PPM a d\xE1" ")" : "");
  source_line(out, "u_M       = incerteza padr\xE3" "o da massa de propelente (g) = ", in.u_massa,
              std::isnan(in.u_massa) ? " (--incerteza-massa G a d\xE1" ")" : "");
  // One known rate is enough to print the whole block; its other values then show as not known
  // where they are NaN.
  if (!std::isnan(in.taxa_mediana) || !std::isnan(in.taxa_minima)) {
    source_line(out, "taxa      = taxa mediana das amostras da origem (Hz) = ", in.taxa_mediana);
    source_line(out, "taxa_min  = taxa mais baixa, 1/maior intervalo fora das lacunas (Hz) = ", in.taxa_minima);
    source_line(out, "dtaxa     = desvio padr\xE3" "o da taxa (Hz) = ", in.taxa_desvio);
    // A negative count means not known and is turned into NaN for source_line; zero is a real
    // count and prints as a number.
    source_line(out, "lacunas   = intervalos maiores que 3 intervalos medianos = ",
                in.lacunas < 0 ? NAN : static_cast<double>(in.lacunas));
    source_line(out, "lacuna    = a maior lacuna (s) = ", in.maior_lacuna);
  }
  // clang-format on
}

void write_figure(Output& out, const Uncertainty& u, const FigureRow& row) {
  // clang-format off
  static const Layout heading(
      "(/,/,' ---------- ',A,' = ',A,' (',A,') ----------',/,/,/,"
      "'   ',A,' = ',1PE15.6,/,/,"
      "'   fonte',T22,'u (',A,')',T34,'parcela de u\xB2" " (%)')");
  static const Layout part("('   ',A,T14,1PE15.6,T32,F15.2)");  // a share in plain percent
  static const Layout unknown("('   ',A,T14,'n\xE3" "o informada: ',A)");
  static const Layout expanded("(/,'   U = k u = ',1PE15.6,' ',A,' (k = ',I1,')')");
  static const Layout partial(
      "(/,'   U parcial = k u = ',1PE15.6,' ',A,' (k = ',I1,'): sem ',A,'; n\xE3" "o \xE9"
      " a incerteza de ',A)");
  static const Layout bound(
      "(/,'   amostragem: o que a taxa mais baixa da origem pode perder de ',A,"
      "' (limite, fora de u; intervalo ',1PE15.6,' s) = ',1PE15.6,' ',A)");
  // clang-format on
  const FigureUncertainty& f = u.*row.figure;
  write_record(out, heading, {row.name, row.title, row.unit, row.name, f.value, row.unit});
  // Shares are taken of the squared combined u, as the parts add in squares: parts of 3 and 4 with
  // u = 5 give 36 % and 64 %.
  const double squares = f.u * f.u;
  for (std::size_t k = 0; k < u.sources.size(); ++k) {
    const double p = f.parts[k];
    if (std::isnan(p))
      write_record(out, unknown, {source_text(u.sources[k]), source_supply(u.sources[k])});
    else
      write_record(out, part, {source_text(u.sources[k]), p, p * p / squares * 100});
  }
  // The combined line is what the shares refer to, hence the fixed 100.
  write_record(out, part, {f.partial() ? "parcial" : "combinada", f.u, 100.0});
  // A partial U leaves out the missing sources, so its line names them. The cast serves the
  // one-digit field for k and would cut off a fraction.
  if (f.partial())
    write_record(out, partial,
                 {f.U, row.unit, static_cast<int32_t>(u.k), missing_sources(f), row.name});
  else
    write_record(out, expanded, {f.U, row.unit, static_cast<int32_t>(u.k)});
  // The sampling limit stays outside u and U; NaN means the figure has none.
  if (!std::isnan(f.bound)) write_record(out, bound, {row.name, u.h_sampling, f.bound, row.unit});
  // clang-format off
  static const Layout nonlinear(
      "(/,'   n\xE3" "o linear: outra amostra fica a menos de dois ru\xED" "dos de onde ',A,"
      "' \xE9" " lido (a ',1PE15.6,' N); u de primeira ordem n\xE3" "o o descreve')");
  // clang-format on
  if (f.nonlinear) write_record(out, nonlinear, {row.name, f.step});
}

void write_class(Output& out, const Uncertainty& u) {
  // clang-format off
  static const Layout classification(
      "(/,/,' ---------- CLASSE ----------',/,/,/,"
      "'   Itc - U (Ns) = ',1PE15.6,/,/,"
      "'   Itc + U (Ns) = ',1PE15.6,/,/,"
      "'   classe = classe de Itc - U a Itc + U =   ',A,/,/,"
      "'   ',A)");
  static const Layout partial(
      "(/,/,' ---------- CLASSE ----------',/,/,/,"
      "'   Itc - U parcial (Ns) = ',1PE15.6,/,/,"
      "'   Itc + U parcial (Ns) = ',1PE15.6,/,/,"
      "'   classe = classe de Itc - U a Itc + U =   ',A,/,/,"
      "'   ',A)");
  // clang-format on
  const char* verdict = u.class_certain ? "a classe \xE9"
                                          " certa: Itc - U e Itc + U est\xE3"
                                          "o na mesma classe"
                                        : "a classe n\xE3"
                                          "o \xE9"
                                          " certa: Itc \xB1"
                                          " U atravessa um limite de classe";
  // Replaces the verdict only when no class could be given; a partial budget that still has a
  // class keeps the verdict chosen above.
  if (u.Itc.partial() && u.classe == "-")
    verdict =
        "a classe com a incerteza n\xE3"
        "o pode ser dada: U de Itc \xE9"
        " parcial";
  // Both layouts take the same four values. An Itc of 1300 with U = 30 prints 1270 and 1330, on
  // either side of the 1280 N.s bound between classes J and K.
  write_record(out, u.Itc.partial() ? partial : classification,
               {u.Itc.value - u.Itc.U, u.Itc.value + u.Itc.U, u.classe, verdict});
}

}  // namespace

std::string uncertainty_csv(const Uncertainty& u) {
  std::string out = csv_record({"grandeza", "fonte", "valor", "unidade", "u", "U", "k"});
  const std::string k = csv_number(u.k);
  for (const FigureRow* row : figures_of(u)) {
    const FigureUncertainty& f = u.*(row->figure);
    const std::string value = csv_number(f.value);
    for (std::size_t j = 0; j < u.sources.size(); ++j) {
      const double p = f.parts[j];
      // An unknown source has words in the u column and an empty U, so a reader of the CSV must
      // not expect a number there.
      if (std::isnan(p))
        out += csv_record({row->name, u.sources[j], value, row->csv_unit,
                           csv_text(std::string("nao informada: ") + source_supply(u.sources[j])),
                           "", k});
      else
        out += csv_record(
            {row->name, u.sources[j], value, row->csv_unit, csv_number(p), csv_number(u.k * p), k});
    }
    // A partial figure has no combined uncertainty: its row says "parcial".
    out += csv_record({row->name, f.partial() ? "parcial" : "combinada", value, row->csv_unit,
                       csv_number(f.u), csv_number(f.U), k});
    // The limit stands in the u column with U left empty, because it is not a standard uncertainty
    // to be multiplied by k.
    if (!std::isnan(f.bound))
      out += csv_record(
          {row->name, "amostragem (limite)", value, row->csv_unit, csv_number(f.bound), "", k});
  }
  // In this last row valor holds class text, not a number.
  out += csv_record({"classe", "Itc", csv_text(u.classe), "", "", "", k});
  return out;
}

void write_uncertainty_reports(const Run& run, Output& log) {
  const Uncertainty& u = run.unc;
  if (!u.present) return;
  // clang-format off
  write_message(log, "vai come\xE7" "ar a escrita da sa\xED" "da de incerteza");
  // clang-format on
  Output out = Output::file(result_path(run.in, "_incerteza.txt"));
  write_file_header(out, run.in);
  write_sources(out, u, run.unc_in);
  for (const FigureRow* row : figures_of(u)) write_figure(out, u, *row);
  write_class(out, u);
  out.close();
  // Opened only after the text report is closed, so an exception from the text report leaves the
  // CSV untouched.
  Output csv = Output::file(result_path(run.in, "_incerteza.csv"));
  csv.write_block(uncertainty_csv(u));
  csv.close();
}

}  // namespace korvel
