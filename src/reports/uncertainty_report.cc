#include "reports/uncertainty_report.h"

#include <string_view>
#include <vector>

#include "core/paths.h"
#include "reports/run_log.h"
#include "text/csv.h"
#include "text/layout.h"

namespace korvel {

namespace {

struct FigureRow {
  const char* name;
  const char* title;  // the heading of its table (Windows-1252)
  const char* unit;   // as the reports print it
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

struct SourceName {
  const char* id;
  const char* text;  // Windows-1252
};
constexpr SourceName kSourceNames[] = {
    {"ruido", "ru\xED" "do"}, {"zero", "zero"}, {"calibracao", "calibra\xE7\xE3" "o"},
    {"cargas", "cargas"}, {"escala", "escala"}, {"resolucao", "resolu\xE7\xE3" "o"},
    {"relogio", "rel\xF3" "gio"}, {"massa", "massa"},
};
// clang-format on

std::string_view source_text(const std::string& id) {
  for (const SourceName& s : kSourceNames)
    if (id == s.id) return s.text;
  return id;
}

std::vector<const FigureRow*> figures_of(const Uncertainty& u) {
  std::vector<const FigureRow*> rows;
  for (const FigureRow& f : kFigures)
    if (f.figure != &Uncertainty::Is || u.has_Is) rows.push_back(&f);
  return rows;
}

void write_sources(Output& out, const UncertaintyInputs& in) {
  // clang-format off
  static const Layout opening(
      "(/,/,' ---------- INCERTEZA DOS RESULTADOS DA CERTIFICA\xC7\xC3" "O ----------',/,/,/,"
      "'   incertezas padr\xE3" "o de primeira ordem, combinadas pela raiz da soma dos quadrados;',/,"
      "'   U = k u, k = 2 (cerca de 95 %)',/,/,/,"
      "' ---------- FONTES ----------',/,/,/,"
      "'   ru\xED" "do     = desvio padr\xE3" "o do ru\xED" "do da linha de base (N) = ',1PE15.6,/,/,"
      "'   rho       = autocorrela\xE7\xE3" "o do ru\xED" "do entre amostras vizinhas = ',1PE15.6,/,/,"
      "'   u_tara    = incerteza padr\xE3" "o da tara, a mesma em toda a curva (N) = ',1PE15.6)");
  static const Layout calibrated(
      "(/,'   arquivo   = calibra\xE7\xE3" "o ',A,', grau ',I1,', ',A,' pontos',/,/,"
      "'   desvio    = desvio residual da calibra\xE7\xE3" "o (N) = ',1PE15.6,/,/,"
      "'   cargas    = incerteza das cargas de refer\xEA" "ncia: ',A)");
  static const Layout scale(
      "(/,'   u_carga   = incerteza padr\xE3" "o relativa da escala (%) = ',1PE15.6)");
  static const Layout rest(
      "(/,'   resolu\xE7\xE3" "o = passo da leitura (N); u = resolu\xE7\xE3" "o/raiz(12) = ',1PE15.6,/,/,"
      "'   rel\xF3" "gio   = incerteza padr\xE3" "o do intervalo entre amostras (ppm) = ',1PE15.6,/,/,"
      "'   u_M       = incerteza padr\xE3" "o da massa de propelente (g) = ',1PE15.6)");
  // clang-format on
  write_record(out, opening, {in.ruido, in.rho, in.u_tara});
  if (in.calibrated) {
    const Calibration& c = in.cal;
    write_record(out, calibrated,
                 {"entrada/" + in.arquivo_cal, c.grau, std::to_string(c.pontos), c.desvio_residual,
                  c.u_cargas.empty() ? "sem" : "as do arquivo de pontos"});
  } else {
    write_record(out, scale, {in.u_carga});
  }
  write_record(out, rest, {in.resolucao, in.relogio, in.u_massa});
}

void write_figure(Output& out, const Uncertainty& u, const FigureRow& row) {
  // clang-format off
  static const Layout heading(
      "(/,/,' ---------- ',A,' = ',A,' (',A,') ----------',/,/,/,"
      "'   ',A,' = ',1PE15.6,/,/,"
      "'   fonte',T22,'u (',A,')',T34,'parcela de u\xB2" " (%)')");
  static const Layout part("('   ',A,T14,1PE15.6,T32,F15.2)");  // a share in plain percent
  static const Layout expanded("(/,'   U = k u = ',1PE15.6,' ',A,' (k = ',I1,')')");
  // clang-format on
  const FigureUncertainty& f = u.*row.figure;
  write_record(out, heading, {row.name, row.title, row.unit, row.name, f.value, row.unit});
  const double squares = f.u * f.u;
  for (std::size_t k = 0; k < u.sources.size(); ++k) {
    const double p = f.parts[k];
    write_record(out, part, {source_text(u.sources[k]), p, p * p / squares * 100});
  }
  write_record(out, part, {"combinada", f.u, 100.0});
  write_record(out, expanded, {f.U, row.unit, static_cast<int32_t>(u.k)});
}

void write_class(Output& out, const Uncertainty& u) {
  // clang-format off
  static const Layout classification(
      "(/,/,' ---------- CLASSE ----------',/,/,/,"
      "'   Itc - U (Ns) = ',1PE15.6,/,/,"
      "'   Itc + U (Ns) = ',1PE15.6,/,/,"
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
  write_record(out, classification,
               {u.Itc.value - u.Itc.U, u.Itc.value + u.Itc.U, u.classe, verdict});
}

}  // namespace

std::string uncertainty_csv(const Uncertainty& u) {
  std::string out = csv_record({"grandeza", "fonte", "valor", "unidade", "u", "U", "k"});
  const std::string k = csv_number(u.k);
  for (const FigureRow* row : figures_of(u)) {
    const FigureUncertainty& f = u.*(row->figure);
    const std::string value = csv_number(f.value);
    for (std::size_t j = 0; j < u.sources.size(); ++j)
      out += csv_record({row->name, u.sources[j], value, row->csv_unit, csv_number(f.parts[j]),
                         csv_number(u.k * f.parts[j]), k});
    out += csv_record(
        {row->name, "combinada", value, row->csv_unit, csv_number(f.u), csv_number(f.U), k});
  }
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
  write_sources(out, run.unc_in);
  for (const FigureRow* row : figures_of(u)) write_figure(out, u, *row);
  write_class(out, u);
  out.close();
  Output csv = Output::file(result_path(run.in, "_incerteza.csv"));
  csv.write_block(uncertainty_csv(u));
  csv.close();
}

}  // namespace korvel
