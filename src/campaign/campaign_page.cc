/*
 * Builds one HTML page that compares the completed firings of a campaign. campaign_page filters
 * the results once into a list of Shown and passes that list to the tables and the charts, while
 * compare_firings receives copies of the firings in the same order. Index j therefore means the
 * same firing in a table row, in the deviations of a FigureStats and in a chart series, and the
 * page shows it as j + 1. Failed folders take no number and are only named in the opening
 * paragraph. write_campaign_page adds the date and puts the page in its file.
 */
#include "campaign/campaign_page.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>

#include "analysis/bucket_extremes.h"
#include "campaign/campaign_report.h"
#include "campaign/series_report.h"
#include "campaign/statistics.h"
#include "core/output.h"
#include "core/run_date.h"
#include "reports/html_page.h"
#include "text/csv.h"

namespace korvel {

namespace {

constexpr int kDigits = 7;           // as campanha.txt prints the figures
constexpr int kDeviationDigits = 5;  // and the deviations
// The numbers of all curves together stay near this, whatever the number of firings.
constexpr std::size_t kChartNumbers = 240000;

// Both pointers lead into the vector of results, which must stay alive and unchanged while a Shown
// is in use.
struct Shown {
  const FolderResult* result;
  const Firing* firing;
};

std::vector<Shown> shown_of(const std::vector<FolderResult>& results) {
  std::vector<Shown> shown;
  // r has to be a reference: the addresses of a copy would dangle after each pass. Taking
  // *r.firing relies on a completed folder having a firing.
  for (const FolderResult& r : results) {
    if (r.completed()) shown.push_back({&r, &*r.firing});
  }
  return shown;
}

// The blank before the parenthesis is part of the result, so a heading can append it directly, and
// a figure without a unit gets nothing. The dot of N.s becomes the raised dot, written as its two
// UTF-8 bytes.
std::string unit_text(const FigureName& n) {
  std::string unit = n.unit;
  if (unit == "N.s") unit = "N\xC2\xB7s";
  return unit.empty() ? "" : " (" + unit + ")";
}

// A link from the page's folder to a file, with every byte outside the plain ones escaped.
std::string link_to(const std::filesystem::path& file, const std::string& folder) {
  // Any failure gives an empty string, which firings_table turns into an empty cell instead of a
  // broken link.
  std::error_code error;
  const std::filesystem::path base =
      std::filesystem::absolute(folder.empty() ? "." : folder, error);
  if (error) return {};
  const std::filesystem::path to = std::filesystem::absolute(file, error);
  if (error) return {};
  // Works on the text of the paths alone, so the file need not exist. From /c/saida to
  // /c/m1/resultados/a.html it gives ../m1/resultados/a.html. The result is empty when no relative
  // path exists, as between two Windows drives, and generic_string gives forward slashes on each
  // platform.
  const std::string rel = to.lexically_relative(base.lexically_normal()).generic_string();
  if (rel.empty()) return {};
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : rel) {
    // Where char is signed, a byte above 0x7F would be negative, and b >> 4 would index outside
    // kHex. A blank becomes %20, and the two UTF-8 bytes C3 A3 become %C3%A3.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

std::string firings_table(const std::vector<Shown>& shown, const std::string& folder) {
  std::string out =
      "<table class=\"ensaios\">\n<tr><th>n</th><th>pasta</th><th>caso</th><th>classe</th>"
      "<th>designa\xC3\xA7\xC3\xA3o</th><th>relat\xC3\xB3rio</th></tr>\n";
  for (std::size_t j = 0; j < shown.size(); ++j) {
    const Firing& f = *shown[j].firing;
    const std::string href = link_to(std::filesystem::path(shown[j].result->folder.path) /
                                         "resultados" / (f.caso + "_relatorio.html"),
                                     folder);
    // The case and the class are held in Windows-1252 and need the converting html_text_1252; the
    // folder name and the designation go through html_text. Mixing the two up would garble
    // accented letters.
    out += "<tr data-ensaio=\"" + std::to_string(j + 1) + "\"><td>" + std::to_string(j + 1) +
           "</td><td>" + html_text(shown[j].result->folder.name) + "</td><td>" +
           html_text_1252(f.caso) + "</td><td>" + html_text_1252(f.classe) + "</td><td>" +
           html_text(f.designation) + "</td><td>" +
           (href.empty() ? std::string() : "<a href=\"" + html_text(href) + "\">abrir</a>") +
           "</td></tr>\n";
  }
  return out + "</table>\n";
}

// The expanded uncertainties (k = 2) of Itc and Is follow the figures, as in campanha.csv, when
// a firing has a budget.
struct UncertaintyColumn {
  const char* name;
  const char* unit;
  // A pointer to member, so that one loop can read either uncertainty from a firing.
  std::optional<double> Firing::*value;
};
// These units bring their own blank and parentheses, unlike those of kFigureNames, and do not pass
// through unit_text. A further entry also needs a further empty cell in the statistics rows of
// figures_table.
constexpr UncertaintyColumn kUncertaintyColumns[] = {{"U_Itc", " (N.s)", &Firing::U_Itc},
                                                     {"U_Is", " (s)", &Firing::U_Is}};

// U_Itc alone decides whether both uncertainty columns appear.
bool any_budget(const std::vector<Shown>& shown) {
  for (const Shown& s : shown)
    if (s.firing->U_Itc) return true;
  return false;
}

// The columns follow stats: each entry's figure indexes both kFigureNames and the values of a
// firing, so headings, firing rows and statistics rows agree as long as they loop over the same
// vector.
std::string figures_table(const std::vector<Shown>& shown, const std::vector<FigureStats>& stats) {
  const bool budget = any_budget(shown);
  std::string out = "<div class=\"tabela-larga\"><table class=\"resultados\">\n<tr><th>n</th>";
  for (const FigureStats& st : stats) {
    const FigureName& n = kFigureNames[st.figure];
    out += "<th>" + html_text(n.name) + html_text(unit_text(n)) + "</th>";
  }
  if (budget)
    for (const UncertaintyColumn& u : kUncertaintyColumns)
      out += "<th>" + std::string(u.name) + u.unit + "</th>";
  out += "</tr>\n";
  for (std::size_t j = 0; j < shown.size(); ++j) {
    out +=
        "<tr data-ensaio=\"" + std::to_string(j + 1) + "\"><th>" + std::to_string(j + 1) + "</th>";
    for (const FigureStats& st : stats) {
      // A figure the firing lacks leaves its cell empty, which keeps it distinct from a true zero.
      const std::optional<double>& v = shown[j].firing->value[st.figure];
      out += "<td class=\"numero\" data-figura=\"" + html_text(kFigureNames[st.figure].name) +
             "\">" + (v ? shown_number(*v, kDigits) : std::string()) + "</td>";
    }
    if (budget)
      for (const UncertaintyColumn& u : kUncertaintyColumns) {
        const std::optional<double>& v = (*shown[j].firing).*u.value;
        out += "<td class=\"numero\" data-figura=\"" + std::string(u.name) + "\">" +
               (v ? shown_number(*v, kDigits) : std::string()) + "</td>";
      }
    out += "</tr>\n";
  }
  struct Line {
    const char* key;
    const char* label;
    double FigureStats::*value;
  };
  const Line lines[] = {{"media",
                         "m\xC3\xA9"
                         "dia",
                         &FigureStats::mean},
                        {"desvio", "desvio-padr\xC3\xA3o", &FigureStats::sd},
                        {"cv", "CV (%)", &FigureStats::cv}};
  for (const Line& l : lines) {
    out += "<tr class=\"estatistica\" data-estatistica=\"" + std::string(l.key) + "\"><th>" +
           html_text(l.label) + "</th>";
    for (const FigureStats& st : stats) {
      out += "<td class=\"numero\" data-figura=\"" + html_text(kFigureNames[st.figure].name) +
             "\">" + shown_number(st.*l.value, kDigits) + "</td>";
    }
    // One empty cell for each of the two uncertainty columns, for which no statistics are
    // computed; without them these rows would be shorter than the others.
    if (budget) out += "<td></td><td></td>";
    out += "</tr>\n";
  }
  return out + "</table></div>\n";
}

std::string deviations_table(const std::vector<Shown>& shown,
                             const std::vector<FigureStats>& stats) {
  std::string out = "<div class=\"tabela-larga\"><table class=\"desvios\">\n<tr><th>n</th>";
  for (const FigureStats& st : stats)
    out += "<th>" + html_text(kFigureNames[st.figure].name) + "</th>";
  out += "</tr>\n";
  for (std::size_t j = 0; j < shown.size(); ++j) {
    out += "<tr><th>" + std::to_string(j + 1) + "</th>";
    for (const FigureStats& st : stats) {
      const std::optional<double>& d = st.deviation[j];
      // The star is added only beside a deviation that exists. The rule in the note below is
      // wording: marked comes ready from compare_firings, so the two must change together.
      out += "<td class=\"numero\">" +
             (d ? shown_number(*d, kDeviationDigits) + (st.marked[j] ? " *" : "") : std::string()) +
             "</td>";
    }
    out += "</tr>\n";
  }
  out +=
      "</table></div>\n<p class=\"nota\">* = mais de dois desvios-padr\xC3\xA3o da "
      "m\xC3\xA9"
      "dia (desvio-padr\xC3\xA3o da amostra, n - 1).</p>\n";
  return out;
}

// The samples of a firing's thinned curve that its share of the budget keeps.
std::vector<std::size_t> curve_samples(const Firing& f, std::size_t firings) {
  const std::size_t n = f.curve.size();
  // The curve stores time, thrust, reconstructed pressure and measured pressure side by side in
  // each sample, while bucket_extremes takes one contiguous series each, so the last three are
  // copied apart.
  std::vector<double> F(n), P0(n), Pm(n);
  for (std::size_t k = 0; k < n; ++k) {
    F[k] = f.curve[k][1];
    P0[k] = f.curve[k][2];
    Pm[k] = f.curve[k][3];
  }
  // A sample costs six numbers, an x and a y in each of three series. With 4 firings that leaves
  // 240000 / 24 = 10000 samples per curve, and 10000 / 8 = 1250 is passed on. Above 200 firings
  // the floor of 25 takes over, and the total may then grow past the budget. The inner max avoids
  // a division by zero.
  const std::size_t per_curve = kChartNumbers / (6 * std::max<std::size_t>(firings, 1));
  const std::vector<std::span<const double>> series = {F, P0, Pm};
  return bucket_extremes(series, std::max<std::size_t>(per_curve / 8, 25));
}

std::vector<Chart> overlay_charts(const std::vector<Shown>& shown) {
  Chart thrust;
  thrust.id = "empuxo";
  thrust.mode = 2;
  thrust.x_label = "tempo desde a subida a 5 % do empuxo m\xC3\xA1ximo (s)";
  thrust.y_label = "empuxo (N)";
  // Copied after the mode and the time label are set, which both charts share, and before thrust
  // receives any series.
  Chart pressure = thrust;
  pressure.id = "pressao";
  pressure.y_label = "press\xC3\xA3o na c\xC3\xA2mara (bar)";
  // Held back until the loop ends, so that the pressure chart lists the reconstructed curves
  // first, in the same order as the thrust chart, and the measured ones after them.
  std::vector<ChartSeries> measured;
  for (std::size_t j = 0; j < shown.size(); ++j) {
    const Firing& f = *shown[j].firing;
    const std::string& name = shown[j].result->folder.name;
    // The three series of a firing carry the same j, which ties them together across the two
    // charts.
    ChartSeries F{name, {}, {}, false, static_cast<int>(j)};
    ChartSeries P0{name, {}, {}, false, static_cast<int>(j)};
    ChartSeries Pm{name + " (medida)", {}, {}, true, static_cast<int>(j)};
    // One choice of samples serves the three series, so a peak kept for one of them is present in
    // the others at the same time.
    for (std::size_t k : curve_samples(f, shown.size())) {
      const std::array<double, 4>& p = f.curve[k];
      F.x.push_back(p[0]);
      F.y.push_back(p[1]);
      P0.x.push_back(p[0]);
      P0.y.push_back(p[2]);
      Pm.x.push_back(p[0]);
      Pm.y.push_back(p[3]);
    }
    thrust.series.push_back(std::move(F));
    pressure.series.push_back(std::move(P0));
    // A firing without a measured maximum pressure has no measured curve to show, and the one just
    // filled is dropped.
    if (f.value[kPmaxM]) measured.push_back(std::move(Pm));
  }
  for (ChartSeries& s : measured) pressure.series.push_back(std::move(s));
  return {thrust, pressure};
}

}  // namespace

std::string campaign_page(const std::vector<FolderResult>& results, const std::string& folder,
                          const std::string& date) {
  const std::vector<Shown> shown = shown_of(results);
  std::vector<Firing> firings;
  for (const Shown& s : shown) firings.push_back(*s.firing);
  const std::vector<FigureStats> stats = compare_firings(firings);
  std::string out = html_page_start("korvel: campanha de ensaios");
  out += "<h1>Campanha de ensaios</h1>\n";
  out += "<p class=\"nota\" data-campo=\"completos\">Ensaios completos: " +
         std::to_string(shown.size()) + " de " + std::to_string(results.size()) + " pastas.";
  std::string failed;
  for (const FolderResult& r : results) {
    if (!r.completed()) failed += (failed.empty() ? "" : ", ") + html_text(r.folder.name);
  }
  if (!failed.empty()) out += " Pastas que falharam: " + failed + ".";
  out += "</p>\n<h2 id=\"ensaios\">Ensaios</h2>\n" + firings_table(shown, folder);
  out += "<h2 id=\"resultados\">Resultados</h2>\n" + figures_table(shown, stats);
  out += series_verdict_section(results);
  out +=
      "<h2 id=\"desvios\">Desvio da m\xC3\xA9"
      "dia (%)</h2>\n" +
      deviations_table(shown, stats);
  out +=
      "<h2 id=\"graficos\">Gr\xC3\xA1"
      "ficos</h2>\n";
  out +=
      "<p class=\"nota\">As curvas de todos os ensaios, deslocadas no tempo para que todas "
      "subam a 5 % do seu empuxo m\xC3\xA1ximo em t = 0. Um clique no nome de um ensaio, na "
      "legenda, esconde ou mostra a sua curva; a roda do mouse amplia em torno do ponteiro, "
      "arrastar com Shift desloca, um duplo clique mostra tudo.</p>\n";
  // The ids empuxo and pressao are those that overlay_charts gives its charts; rename them in both
  // places.
  out += chart_place("empuxo", "Empuxo", "");
  out += chart_place("pressao", "Press\xC3\xA3o na c\xC3\xA2mara",
                     "A press\xC3\xA3o reconstru\xC3\xAD"
                     "da pelo modelo e, tracejadas, as "
                     "medidas (onde o ensaio tem a press\xC3\xA3o medida).");
  // KORVEL_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time. The pieces after it are split where a letter such as f or a would be read as part of the
  // hex escape before it.
  const std::string footer = "korvel " KORVEL_VERSION ", " + html_text(date) +
                             ". Gr\xC3\xA1"
                             "ficos: uPlot 1.6.32 (licen\xC3\xA7"
                             "a MIT). O "
                             "arquivo cont\xC3\xA9m tudo o que mostra e n\xC3\xA3o busca nada "
                             "na rede.";
  out += html_page_end(footer, charts_json(overlay_charts(shown)));
  return out;
}

// The same folder gives the page's place and the starting point of its links; two different values
// would make the links miss their reports.
void write_campaign_page(const std::vector<FolderResult>& results, const std::string& folder) {
  Output out = Output::file(output_path(folder, "campanha.html"));
  out.append(campaign_page(results, folder, run_date_text()));
  out.close();
}

}  // namespace korvel
