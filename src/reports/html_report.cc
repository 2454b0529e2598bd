/*
 * Turns a finished run into one HTML report: identification, charts, then tables of certification,
 * sea level, summary, measured pressure, efficiencies and import. html_report joins the sections
 * in that order; those whose data the run lacks return an empty string, so it calls them without
 * testing. Tables are lists of FigureRow drawn by figure_table, and charts are thinned samples of
 * the run's series, gathered in a list and written as data at the end. Nothing is measured again
 * here: values come from the run and are only scaled, formatted or placed on the time axis. Sample
 * numbers in the run count from 1, vectors from 0.
 */
#include "reports/html_report.h"

#include <cmath>
#include <span>
#include <vector>

#include "analysis/bucket_extremes.h"
#include "analysis/certification.h"
#include "analysis/classification.h"
#include "analysis/uncertainty.h"
#include "core/constants.h"
#include "core/paths.h"
#include "core/run_date.h"
#include "reports/html_page.h"
#include "text/csv.h"
#include "text/layout.h"

namespace korvel {

namespace {

constexpr int kDigits = 7;      // the digits of 1PE15.6
constexpr int kTimeDigits = 8;  // the digits of 1PE15.7
constexpr double kBar = 1e5;    // [Pa]

// One row of a table of figures: its value as the reports print it, the unit and what it is; the
// key names it for whoever reads the page (data-figura) and is the name shown unless another is
// given.
struct FigureRow {
  // The key is also what figure_table compares with the names in ExpandedUncertainty::partial, so
  // renaming one here means renaming it in expanded_uncertainty too.
  const char* key;
  std::string value;
  const char* unit;
  const char* meaning;
  // With defaults on the last two members a row may stop after its meaning, or give {} here to
  // reach the name.
  std::optional<double> U = {};  // its expanded uncertainty, same unit
  const char* name = nullptr;
};

// A null U leaves out the uncertainty column altogether. Otherwise U supplies only k and the list
// of incomplete figures; the uncertainty itself is read from each row, so the caller must have
// copied it there.
std::string figure_table(const std::vector<FigureRow>& rows, const ExpandedUncertainty* U) {
  std::string out = "<table class=\"figuras\">\n<tr><th>grandeza</th><th>valor</th>";
  if (U != nullptr) out += "<th>incerteza expandida (k = " + shown_number(U->k, 3) + ")</th>";
  out += "<th>unidade</th><th>significado</th></tr>\n";
  for (const FigureRow& r : rows) {
    out += "<tr data-figura=\"" + html_text(r.key) + "\"><th>" +
           html_text(r.name != nullptr ? r.name : r.key) + "</th><td class=\"valor\">" +
           html_text(r.value) + "</td>";
    if (U != nullptr) {
      // A row without an uncertainty gets an empty cell, which keeps the columns in line. Two
      // significant digits are shown.
      std::string cell = r.U ? "\xC2\xB1 " + shown_number(*r.U, 2) : std::string();
      const char* kind = "incerteza";
      // A figure with a source missing shows the sentence in place of any number, since a partial
      // uncertainty would look smaller than it is.
      for (const auto& [key, missing] : U->partial)
        if (key == r.key) {
          cell = html_text("incompleta, falta " + missing);
          kind = "incerteza parcial";  // a sentence, which wraps
        }
      out += "<td class=\"" + std::string(kind) + "\">" + cell + "</td>";
    }
    out += "<td class=\"unidade\">" + html_text(r.unit) + "</td><td>" + html_text(r.meaning) +
           "</td></tr>\n";
  }
  return out + "</table>\n";
}

// The id goes into the attribute unescaped, so pass a literal; the text is escaped.
std::string heading(const char* id, const char* text) {
  return "<h2 id=\"" + std::string(id) + "\">" + html_text(text) + "</h2>\n";
}

std::string identification(const Run& run, const HtmlReportExtras& extras) {
  const Inputs& in = run.in;
  const ImportNotes& n = run.notes;
  std::string out = "<table class=\"identificacao\">\n";
  // The label is escaped here but the value is not, because the hash needs its <code> tag. Each
  // call must therefore escape its own value.
  auto row = [&out](const char* key, const char* label, const std::string& value_html) {
    out += "<tr data-campo=\"" + std::string(key) + "\"><th>" + html_text(label) + "</th><td>" +
           value_html + "</td></tr>\n";
  };
  // clang-format off
  row("caso", "Caso", html_text_1252(trimmed(in.caso)));
  // Name, size and hash of the source belong together and are left out together when the run does
  // not know its source.
  if (n.source_given) {
    row("origem", "Arquivo de origem",
        html_text_1252(n.source_name) + " (" + std::to_string(n.source_size) + " bytes)");
    row("sha256", "SHA-256 do arquivo de origem",
        "<code class=\"hash\">" + html_text(n.source_sha256) + "</code>");
  }
  // The case file's texts are Windows-1252 and go through html_text_1252, while the literals
  // beside them are already UTF-8. Passing these through the same conversion would garble their
  // accents.
  row("registro", "Registro da c\xC3\xA9lula de carga",
      html_text_1252(trimmed(in.original)) + ", " + std::to_string(run.rec.nc) + " amostras a " +
          std::to_string(in.w) + " Hz" + (run.pc.present ? ", com a press\xC3\xA3o medida" : ""));
  // The date is handed in by the caller instead of being read from the clock here, so heading and
  // footer show the same one.
  row("data", "Data da execu\xC3\xA7\xC3\xA3o", html_text(extras.date));
  row("programa", "Programa", "korvel " KORVEL_VERSION);
  // clang-format on
  return out + "</table>\n";
}

// Shows the certification figures in two tables: the main ones, with uncertainties when extras
// carries them, and the times and window figures without. The last row of the first table changes
// with the run: a delay in seconds after an ejection charge, or the word "nenhuma" with no unit.
std::string certification_section(const Run& run, const HtmlReportExtras& extras) {
  const Certification& c = run.cert;
  // Points into extras, which outlives the call; null stands for no uncertainties and is passed on
  // to figure_table as such.
  const ExpandedUncertainty* U = extras.uncertainty ? &*extras.uncertainty : nullptr;
  // Takes a pointer to a member, so one lambda serves every figure. It yields an empty optional
  // both when there are no uncertainties and when that figure has none.
  auto u = [U](std::optional<double> ExpandedUncertainty::*which) {
    return U != nullptr ? U->*which : std::nullopt;
  };
  const double dt = run.rec.dt;
  // The first sample is at time 0: i_start = 501 at dt = 0.001 s gives 0.5 s. Without a burn the
  // sample numbers mean nothing, so both times become NaN and are printed as such.
  const double t_start = c.burn ? static_cast<double>(c.i_start - 1) * dt : NAN;
  const double t_end = c.burn ? static_cast<double>(c.i_end - 1) * dt : NAN;
  // clang-format off
  std::vector<FigureRow> rows = {
      {"designacao", designation(c), "", "classe e empuxo m\xC3\xA9" "dio Fmed5", {},
       "designa\xC3\xA7\xC3\xA3o"},
      {"classe", std::string(trimmed(c.classe)), "", "classe do motor pelo impulso Itc"},
      {"Itc", shown_number(c.It_total, kDigits), "N\xC2\xB7s", "impulso total da curva inteira",
       u(&ExpandedUncertainty::Itc)},
      {"Fpico", shown_number(c.Fpk, kDigits), "N", "empuxo m\xC3\xA1ximo",
       u(&ExpandedUncertainty::Fpico)},
      {"tq5", shown_number(c.tb, kTimeDigits), "s",
       "tempo de queima entre 5 % do empuxo m\xC3\xA1ximo (t5f - t5i)",
       u(&ExpandedUncertainty::tq5)},
      {"Fmed5", shown_number(c.Favg, kDigits), "N", "empuxo m\xC3\xA9" "dio = It5/tq5",
       u(&ExpandedUncertainty::Fmed5)},
      {"Is", shown_number(c.Is, kDigits), "s", "impulso espec\xC3\xAD" "fico = Itc/(M go)",
       u(&ExpandedUncertainty::Is)},
      c.ejection
          ? FigureRow{"tret", shown_number(c.delay, kTimeDigits), "s",
                      "retardo da carga de eje\xC3\xA7\xC3\xA3o = tej - t5f"}
          : FigureRow{"tret", "nenhuma", "", "carga de eje\xC3\xA7\xC3\xA3o depois da queima"},
  };
  const std::vector<FigureRow> times = {
      {"tpico", shown_number(c.tpk, kTimeDigits), "s", "tempo do empuxo m\xC3\xA1ximo"},
      {"t5i", shown_number(c.t_rise, kTimeDigits), "s", "o empuxo sobe acima de 5 % do m\xC3\xA1ximo"},
      {"t5f", shown_number(c.t_fall, kTimeDigits), "s", "o empuxo cai abaixo de 5 % do m\xC3\xA1ximo"},
      {"t10i", shown_number(c.t10_rise, kTimeDigits), "s",
       "o empuxo sobe acima de 10 % do m\xC3\xA1ximo"},
      {"t10f", shown_number(c.t10_fall, kTimeDigits), "s",
       "o empuxo cai abaixo de 10 % do m\xC3\xA1ximo"},
      {"ta10", shown_number(c.ta10, kTimeDigits), "s", "tempo de a\xC3\xA7\xC3\xA3o = t10f - t10i"},
      {"tini", shown_number(t_start, kTimeDigits), "s", "in\xC3\xAD" "cio da curva inteira"},
      {"tfim", shown_number(t_end, kTimeDigits), "s", "fim da curva inteira"},
      {"It5", shown_number(c.It_window, kDigits), "N\xC2\xB7s", "impulso entre t5i e t5f"},
      {"sF0", shown_number(c.noise_sd, kDigits), "N", "desvio padr\xC3\xA3o do empuxo antes de tini"},
  };
  std::string out = heading("certificacao", "Certifica\xC3\xA7\xC3\xA3o");
  // The full designation has a data-figura key of its own, apart from the short one in the table.
  out += "<p class=\"destaque\" data-figura=\"designacao_total\">" +
         html_text(full_designation(c)) + "</p>\n";
  out += figure_table(rows, U);
  out += "<h3>Tempos, impulso da janela e ru\xC3\xAD" "do</h3>\n" + figure_table(times, nullptr);
  out += "<p class=\"nota\">Os tempos est\xC3\xA3o na escala do registro (n\xC3\xBAmero da amostra "
         "- 1 sobre w), como no relat\xC3\xB3rio de certifica\xC3\xA7\xC3\xA3o.</p>\n";
  // clang-format on
  return out;
}

// The figures at sea level beside the measured ones, when the site's pressure and the exit are
// known.
std::string sea_level_section(const Run& run) {
  const SeaLevel& sea = run.sea;
  if (!sea.present) return "";
  // full_designation takes a Certification, so a copy gets the sea-level impulse, thrust and
  // class. The run's own measured figures stay as they are. Other members of the copy still hold
  // site values and must not be shown as sea-level ones.
  Certification at_sea = run.cert;
  at_sea.It_total = sea.It_total;
  at_sea.Favg = sea.Favg;
  at_sea.classe = sea.classe;
  // clang-format off
  const std::vector<FigureRow> rows = {
      {"designacao_mar", full_designation(at_sea), "", "designa\xC3\xA7\xC3\xA3o ao nivel do mar", {},
       "designa\xC3\xA7\xC3\xA3o"},
      {"Itc_mar", shown_number(sea.It_total, kDigits), "N\xC2\xB7s", "Itc + dF tq5", {}, "Itc"},
      {"Fmed5_mar", shown_number(sea.Favg, kDigits), "N", "Fmed5 + dF", {}, "Fmed5"},
      {"Fpico_mar", shown_number(sea.Fpk, kDigits), "N", "Fpico + dF", {}, "Fpico"},
      {"Is_mar", shown_number(sea.Is, kDigits), "s", "Itc/(M go) ao nivel do mar", {}, "Is"},
      {"p_local", shown_number(sea.p_site / 1000, kDigits), "kPa",
       sea.from_altitude ? "press\xC3\xA3o do local, da atmosfera padr\xC3\xA3o na altitude"
                         : "press\xC3\xA3o do local, informada"},
      {"dF", shown_number(sea.dF, kDigits), "N", "(p_local - 101,325 kPa) Ae, Ae a \xC3\xA1rea de sa\xC3\xAD" "da"},
  };
  // A heading of third level, since this continues the certification section. The note speaks of
  // the figures above, so html_report has to place it right after certification_section.
  std::string out = "<h3 id=\"nivel_do_mar\">Figuras ao nivel do mar (101,325 kPa)</h3>\n";
  out += "<p class=\"nota\">As figuras acima s\xC3\xA3o as medidas no local do ensaio; estas, as "
         "do motor ao nivel do mar: F + (p_local - p0) Ae de t5i a t5f.</p>\n";
  // clang-format on
  return out + figure_table(rows, nullptr);
}

// These figures follow the summary report's burn window, not the 5 % crossings. The keys classe_A
// and Is_A keep them apart from the certification's class and Is for whoever reads data-figura,
// while the page shows the short names.
std::string summary_section(const Run& run) {
  const Chamber& ch = run.ch;
  // There may be no number for the mean thrust; the class then stands alone, without a trailing
  // blank.
  const std::optional<int32_t> number = designation_number(ch.Fmed);
  const std::string classe =
      std::string(trimmed(run.cls.classe)) + (number ? " " + std::to_string(*number) : "");
  // clang-format off
  std::vector<FigureRow> rows = {
      {"It", shown_number(run.imp.It, kDigits), "N\xC2\xB7s", "impulso total real"},
      {"Fmed", shown_number(ch.Fmed, kDigits), "N", "empuxo m\xC3\xA9" "dio"},
      {"tq", shown_number(ch.tq, kTimeDigits), "s", "tempo de queima"},
      {"classe_A", classe, "", "classifica\xC3\xA7\xC3\xA3o do motor", {}, "classe"},
      {"ti", shown_number(run.in.ti, kTimeDigits), "s", "tempo original inicial"},
      {"tf", shown_number(run.in.tf, kTimeDigits), "s", "tempo original final"},
      {"fm", shown_number(1000 * run.in.M / ch.tq, kDigits), "g/s",
       "fluxo de massa m\xC3\xA9" "dio = M/tq"},
      {"c", shown_number(ch.c, kDigits), "m/s",
       "velocidade de exaust\xC3\xA3o efetiva m\xC3\xA9" "dia"},
      {"Is_A", shown_number(ch.c / kGo, kDigits), "s", "impulso espec\xC3\xAD" "fico m\xC3\xA9" "dio",
       {}, "Is"},
      {"Fmax", shown_number(run.win.Fmax, kDigits), "N", "empuxo m\xC3\xA1ximo da janela"},
      {"Fmin", shown_number(run.win.Fmin, kDigits), "N", "empuxo m\xC3\xADnimo da janela"},
  };
  // The rows of the pressure model are added only for these three values of expansao. Their
  // pressures are shown undivided, being in bar already, unlike those of the measured pressure,
  // which are in Pa.
  const int32_t expansao = run.in.expansao;
  if (expansao == 0 || expansao == 1 || expansao == 2) {
    rows.push_back({"pmed", shown_number(run.sum.pmed, kDigits), "bar",
                    "press\xC3\xA3o m\xC3\xA9" "dia na c\xC3\xA2mara (modelo)"});
    rows.push_back({"pmax", shown_number(run.sum.pmax, kDigits), "bar",
                    "press\xC3\xA3o m\xC3\xA1xima na c\xC3\xA2mara (modelo)"});
    rows.push_back({"EIt", shown_number(ch.EIt, kDigits), "%", "erro do impulso total do modelo"});
  }
  return heading("resumo", "Resumo do ensaio (sa\xC3\xAD" "da A)") + figure_table(rows, nullptr);
  // clang-format on
}

std::string measured_pressure_section(const Run& run) {
  // Tests the record itself, so the figures in run.mp are not read when no pressure was measured.
  if (!run.pc.present) return {};
  const MeasuredPressure& m = run.mp;
  // clang-format off
  const std::vector<FigureRow> rows = {
      {"Pmax_m", shown_number(m.Pmax_m / kBar, kDigits), "bar", "press\xC3\xA3o medida m\xC3\xA1xima"},
      {"Pmed_m", shown_number(m.Pmed_m / kBar, kDigits), "bar",
       "press\xC3\xA3o medida m\xC3\xA9" "dia na janela de queima"},
      {"c*m", shown_number(m.cstar_m, kDigits), "m/s",
       "velocidade caracter\xC3\xADstica = Ag IPm / M"},
      {"Ec*", shown_number(m.eta_cstar, kDigits), "", "efici\xC3\xAAncia de c* = c*m / c*t"},
      {"Cfm", shown_number(m.Cf_m, kDigits), "", "coeficiente de empuxo = It / (Ag IPm)"},
      {"ECf", shown_number(m.eta_Cf, kDigits), "", "efici\xC3\xAAncia de Cf = Cfm / Cft"},
      {"P0/Pm", shown_number(m.ratio_med, kDigits), "",
       "mediana da press\xC3\xA3o reconstru\xC3\xAD" "da sobre a medida"},
      {"atraso", shown_number(m.lag, kDigits), "s",
       "deslocamento de Pm que melhor o alinha com P0"},
  };
  return heading("pressao-medida", "Press\xC3\xA3o medida") + figure_table(rows, nullptr);
  // clang-format on
}

std::string efficiency_section(const Run& run) {
  const Efficiencies& e = run.eff;
  // Besides the ideal this asks for a pressure record, so a run without one has no section at all
  // here, where the text report gives the reason instead.
  if (!e.given || !run.pc.present) return {};
  std::string out = heading("eficiencias",
                            "Efici\xC3\xAA"
                            "ncias contra o ideal do propelente");
  // The warning for a given ideal matters to the reader: its c* and Cf belong to another pressure
  // and expansion than this firing's.
  out += "<p>" +
         html_text(e.ideal_given ? "ideal dado em entrada/korvel_ideal.csv: c* e Cf na "
                                   "press\xC3\xA3o e na expans\xC3\xA3o daquele arquivo, "
                                   "n\xC3\xA3o na press\xC3\xA3o m\xC3\xA9"
                                   "dia deste ensaio"
                                 : e.formulation) +
         "</p>\n";
  // The heading and the source of the ideal stay on the page, followed by the reason in place of
  // the table.
  if (!e.present)
    return out + "<p>" +
           html_text(
               "efici\xC3\xAA"
               "ncias n\xC3\xA3"
               "o calculadas: " +
               e.why_not) +
           "</p>\n";
  // clang-format off
  std::vector<FigureRow> rows = {
      {"c*i", shown_number(e.cstar_ideal, kDigits), "m/s",
       "c* ideal na press\xC3\xA3o medida m\xC3\xA9" "dia, equil\xC3\xAD" "brio deslocado"},
      {"Cfi", shown_number(e.Cf_ideal, kDigits), "",
       "Cf ideal do bocal do ensaio a pa, equil\xC3\xAD" "brio deslocado"},
      {"c*e", shown_number(e.cstar_m, kDigits), "m/s",
       "Ag \xE2\x88\xAB" "Pm dt com a garganta estrangulada / M"},
      {"Ec*", shown_number(e.eta_cstar, kDigits), "", "efici\xC3\xAA" "ncia de c* = c*e / c*i"},
      {"ECf", shown_number(e.eta_Cf, kDigits), "", "efici\xC3\xAA" "ncia de Cf = Cfe / Cfi"},
      {"EIsp", shown_number(e.eta_Isp, kDigits), "",
       "efici\xC3\xAA" "ncia de Isp = Ec* ECf = (It / M) / Ispi"},
  };
  // clang-format on
  if (e.ideal_given) {
    // The texts set above describe an ideal computed for this firing and do not hold for a given
    // one. The indexes rely on c*i and Cfi being the first two rows.
    rows[0].meaning = "c* do ideal dado";
    rows[1].meaning = "Cf do ideal dado";
  }
  // Relies on EIsp being the last row; a row added after it would receive its uncertainty.
  if (e.has_U) rows.back().U = e.U_eta_Isp;
  // Only k is filled in: figure_table needs it for the column title, and the empty partial list
  // leaves the cells to the rows. With no uncertainty the null pointer below drops the column.
  ExpandedUncertainty U;
  U.k = run.unc.k;
  return out + figure_table(rows, e.has_U ? &U : nullptr);
}

// Appears only when the run was given its uncertainty inputs. The noise may still be unknown,
// which NaN marks, and the row then says so in words.
std::string import_section(const Run& run) {
  const UncertaintyInputs& n = run.unc_in;
  if (!n.given) return {};
  // clang-format off
  const std::vector<FigureRow> rows = {
      {"ruido", std::isnan(n.ruido) ? "n\xC3\xA3o informada" : shown_number(n.ruido, kDigits), "N",
       "desvio padr\xC3\xA3o do ru\xC3\xAD" "do da linha de base sem queima", {}, "ru\xC3\xAD" "do"},
      {"tara", shown_number(n.tara, kDigits), "N", "zero subtra\xC3\xAD" "do da for\xC3\xA7" "a"},
  };
  return heading("importacao", "Importa\xC3\xA7\xC3\xA3o") + figure_table(rows, nullptr);
  // clang-format on
}

// The kept samples (0-based) of the stretch [first, last] of the series.
std::vector<std::size_t> kept_samples(std::vector<std::span<const double>> series,
                                      std::size_t first, std::size_t last) {
  // The spans were taken by value, so cutting them leaves the caller's alone. Needs first <= last
  // and last inside every series: subspan does not check, and last - first + 1 would wrap around.
  for (std::span<const double>& s : series) s = s.subspan(first, last - first + 1);
  // All series are thinned in one call and share the kept samples, so that a single x list fits
  // every curve of the chart.
  std::vector<std::size_t> kept = bucket_extremes(series, kChartBuckets);
  // The indexes come back counted from the start of the stretch: with first = 100, index 5 is
  // sample 105 of the series.
  for (std::size_t& k : kept) k += first;
  return kept;
}

// Draws the whole thrust record, thinned, with the burn window as a band and the certification's
// crossings as points. The id must be the one charts_section gives to its place.
Chart thrust_chart(const Run& run) {
  const std::span<const double> F(run.s.F.data(), static_cast<std::size_t>(run.s.F.size()));
  const double dt = run.rec.dt;
  Chart chart;
  chart.id = "empuxo";
  chart.x_label = "tempo (s)";
  chart.y_label = "empuxo (N)";
  ChartSeries thrust;
  thrust.name = "empuxo";
  // On an empty record F.size() - 1 would wrap to a huge index; the chart then keeps its one
  // curve, without points.
  if (!F.empty()) {
    for (std::size_t k : kept_samples({F}, 0, F.size() - 1)) {
      // Here k counts from 0, so the time is k * dt with nothing subtracted, unlike the window's
      // sample numbers below.
      chart.x.push_back(static_cast<double>(k) * dt);
      thrust.y.push_back(F[k]);
    }
  }
  chart.series.push_back(std::move(thrust));
  const Window& w = run.win;
  // A window whose end lies before its start gets no band. With i_ti = 101 and dt = 0.001 s the
  // band begins at 0.1 s.
  if (w.i_tf >= w.i_ti) {
    chart.marks.bands.push_back({static_cast<double>(w.i_ti - 1) * dt,
                                 static_cast<double>(w.i_tf - 1) * dt, "janela de queima"});
  }
  const Certification& c = run.cert;
  // Without a burn there is no peak, so neither the levels nor the crossings have a meaning.
  if (c.burn) {
    // The crossings are drawn on their levels, not at a sample's thrust: with a peak of 200 N, t5i
    // and t5f lie at 10 N, and t10i and t10f at 20 N.
    const double F5 = 0.05 * c.Fpk, F10 = 0.10 * c.Fpk;
    chart.marks.levels = {{F5, "5 % de Fpico"}, {F10, "10 % de Fpico"}};
    chart.marks.points = {{c.t_rise, F5, "t5i"},
                          {c.t_fall, F5, "t5f"},
                          {c.t10_rise, F10, "t10i"},
                          {c.t10_fall, F10, "t10f"},
                          {c.tpk, c.Fpk, "Fpico"}};
  }
  return chart;
}

// The reconstructed pressure over the burn window; with a measured one, both over the record.
Chart pressure_chart(const Run& run) {
  const auto nc = static_cast<std::size_t>(run.rec.nc);
  const double dt = run.rec.dt;
  Chart chart;
  chart.id = "pressao";
  chart.x_label = "tempo (s)";
  chart.y_label = "press\xC3\xA3o na c\xC3\xA2mara (bar)";
  const Window& w = run.win;
  // Decides whether the model's pressure may be read at all. The test of i_ti >= 1 keeps i - 1
  // below from going under zero.
  const bool window = w.i_tf >= w.i_ti && w.i_ti >= 1;
  // Starts as NaN over the whole record and is filled only inside the window, so the model's curve
  // has gaps elsewhere instead of false zeros when the axis covers the whole firing.
  std::vector<double> P0(nc, NAN);
  for (int32_t i = w.i_ti; window && i <= w.i_tf; ++i)
    P0[static_cast<std::size_t>(i - 1)] = run.s.P0(i) / kBar;
  // Stays empty when no pressure was measured; the rest of the function tests that instead of
  // run.pc.
  std::vector<double> Pm;
  if (run.pc.present) {
    Pm.resize(nc);
    for (std::size_t k = 0; k < nc; ++k) Pm[k] = run.pc.Pm(static_cast<int>(k + 1)) / kBar;
  }
  // Colours are fixed by number, and the measured curve is dashed as the note under the chart
  // says.
  ChartSeries model{
      "reconstru\xC3\xAD"
      "da (modelo)",
      {},
      {},
      false,
      0};
  ChartSeries measured{"medida", {}, {}, true, 1};
  // Without samples, or with neither a window nor a measured pressure, there is no valid stretch
  // to thin, and the chart is sent with an empty model curve.
  if (nc > 0 && (window || !Pm.empty())) {
    std::vector<std::span<const double>> series = {P0};
    if (!Pm.empty()) series.push_back(Pm);
    // With the model alone the axis covers just the window, from i_ti - 1 to i_tf - 1 counted from
    // 0; with a measured pressure it covers the whole record, 0 to nc - 1.
    const std::size_t first = Pm.empty() ? static_cast<std::size_t>(w.i_ti - 1) : 0;
    const std::size_t last = Pm.empty() ? static_cast<std::size_t>(w.i_tf - 1) : nc - 1;
    for (std::size_t k : kept_samples(series, first, last)) {
      chart.x.push_back(static_cast<double>(k) * dt);
      model.y.push_back(P0[k]);
      // One value is pushed into each curve for every x, the model's NaN included, so the lists
      // keep equal lengths as a chart with one time axis requires.
      if (!Pm.empty()) measured.y.push_back(Pm[k]);
    }
  }
  chart.series.push_back(std::move(model));
  if (!Pm.empty()) chart.series.push_back(std::move(measured));
  // The band is drawn only when the axis goes beyond the window; with the model alone it would
  // shade the whole chart.
  if (window && !Pm.empty()) {
    chart.marks.bands.push_back({static_cast<double>(w.i_ti - 1) * dt,
                                 static_cast<double>(w.i_tf - 1) * dt, "janela de queima"});
  }
  return chart;
}

// Writes only the places and their explanations; the curves themselves travel in the data block at
// the end of the page. The ids "empuxo" and "pressao" must match those set in thrust_chart and
// pressure_chart.
std::string charts_section(const Run& run) {
  std::string out = heading("graficos",
                            "Gr\xC3\xA1"
                            "ficos");
  out +=
      "<p class=\"nota\">A roda do mouse amplia e reduz o eixo do tempo em torno do ponteiro; "
      "arrastar seleciona um trecho para ampliar; arrastar com Shift (ou com o bot\xC3\xA3o do meio) "
      "desloca; um duplo clique mostra tudo. Um clique no nome de uma curva, na legenda, a "
      "esconde ou mostra.</p>\n";
  out += chart_place(
      "empuxo", "Curva de empuxo",
      "Faixa sombreada: a janela de queima do resumo (ti a tf). Linhas "
      "tracejadas: 5 % e 10 % do empuxo m\xC3\xA1ximo; pontos: as passagens t5i, t5f, "
      "t10i e t10f e o empuxo m\xC3\xA1ximo. Registros longos: cada trecho do gr\xC3\xA1"
      "fico "
      "mostra o menor e o maior valor das suas amostras.");
  // The note follows the same test as the chart, so it does not speak of a dashed curve that is
  // not there.
  out += chart_place("pressao", "Press\xC3\xA3o na c\xC3\xA2mara",
                     run.pc.present ? "A press\xC3\xA3o reconstru\xC3\xAD"
                                      "da pelo modelo (na janela de queima) e a medida "
                                      "(tracejada), absolutas."
                                    : "A press\xC3\xA3o reconstru\xC3\xAD"
                                      "da pelo modelo na janela de queima, absoluta.");
  return out;
}

}  // namespace

// Gathers the uncertainties the page shows. Each figure ends in one of three states: a number, an
// entry in partial naming the sources it lacks, or neither. An empty result means that the run has
// no uncertainties and the table no such column.
std::optional<ExpandedUncertainty> expanded_uncertainty(const Run& run) {
  const Uncertainty& u = run.unc;
  if (!u.present) return std::nullopt;
  ExpandedUncertainty e;
  e.k = u.k;
  // Holds references, so that a write to U in the loop goes straight into e. The keys are the row
  // keys of certification_section, by which figure_table finds the incomplete ones.
  struct Figure {
    const char* key;
    const FigureUncertainty& f;
    std::optional<double>& U;
  };
  Figure figures[] = {{"Itc", u.Itc, e.Itc},
                      {"Fpico", u.Fpico, e.Fpico},
                      {"tq5", u.tq5, e.tq5},
                      {"Fmed5", u.Fmed5, e.Fmed5},
                      {"Is", u.Is, e.Is}};
  for (Figure& g : figures) {
    // Comparing addresses picks out the entry of Is without comparing texts. Without a known
    // uncertainty of Is its cell stays empty, with no remark about missing sources.
    if (&g.U == &e.Is && !u.has_Is) continue;
    if (g.f.partial())
      e.partial.emplace_back(g.key, missing_sources(g.f));
    else
      g.U = g.f.U;
  }
  return e;
}

std::string html_report(const Run& run, const HtmlReportExtras& extras,
                        const std::vector<ExtraChart>& added) {
  // Converted to UTF-8 once, then escaped at each use: by html_page_start for the <title> and
  // below for the heading.
  const std::string title = utf8_from_1252(trimmed(run.in.titulo));
  std::string out = html_page_start("korvel: " + title);
  out += "<h1>" + html_text(title) + "</h1>\n";
  out += "<p class=\"nota\">Relat\xC3\xB3rio do ensaio est\xC3\xA1tico gerado pelo korvel.</p>\n";
  out += identification(run, extras);
  // The curves first, so that a reader sees them without scrolling past the tables.
  out += charts_section(run);
  // Holds the same charts, in the same order, as the places written by charts_section; the added
  // ones join both the page and this list in the loop.
  std::vector<Chart> charts = {thrust_chart(run), pressure_chart(run)};
  for (const ExtraChart& e : added) {  // the design's beside the firing's
    // The place and the data take the id from the same chart, so they cannot differ, but an added
    // id must not repeat one already on the page. The note goes in as HTML.
    out += chart_place(e.chart.id, e.heading, e.note);
    charts.push_back(e.chart);
  }
  out += certification_section(run, extras);
  out += sea_level_section(run);
  out += summary_section(run);
  out += measured_pressure_section(run);
  out += efficiency_section(run);
  out += import_section(run);
  // Becomes HTML without further escaping in html_page_end, so the date is escaped here.
  const std::string footer = "korvel " KORVEL_VERSION ", " + html_text(extras.date) +
                             ". Gr\xC3\xA1"
                             "ficos: uPlot 1.6.32 (licen\xC3\xA7"
                             "a MIT). O arquivo cont\xC3\xA9m tudo o que mostra e n\xC3\xA3o "
                             "busca nada na rede.";
  // Must come last: it closes the document and needs the complete list of charts.
  out += html_page_end(footer, charts_json(charts));
  return out;
}

void write_html_report(const Run& run, Output& log) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a escrita do relat\xF3" "rio HTML");
  // clang-format on
  Output out = Output::file(result_path(run.in, "_relatorio.html"));
  // The page is built completely as one string and appended in one piece, without a Layout. The
  // braces make the HtmlReportExtras, with the date read at this moment.
  out.append(html_report(run, {run_date_text(), expanded_uncertainty(run)}));
  out.close();
}

// Writes to the same path as write_html_report, with charts added to the page and no message in a
// log.
void write_html_report_with(const Run& run, const std::vector<ExtraChart>& charts) {
  Output out = Output::file(result_path(run.in, "_relatorio.html"));
  out.append(html_report(run, {run_date_text(), expanded_uncertainty(run)}, charts));
  out.close();
}

}  // namespace korvel
