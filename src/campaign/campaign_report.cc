/*
 * Writes the comparison of the completed firings three times over: as a text report in fixed
 * columns and as two CSV files, one of firings and one of statistics. write_campaign_reports
 * splits the results once into a Completed, has compare_firings work out the statistics, and gives
 * both to the writers, so the files agree in firings, order and figure columns. The text is in
 * Windows-1252, where one byte is one column, and folder names are converted to it; the CSV files
 * take the case and the class converted the other way, to UTF-8.
 */
#include "campaign/campaign_report.h"

#include <algorithm>

#include "campaign/statistics.h"
#include "core/output.h"
#include "text/csv.h"
#include "text/layout.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr int kField = 15;  // every figure column

// rows and firings run in parallel, one entry per completed folder, and the deviations of each
// FigureStats use the same index. rows points into the results, which must outlive it; firings
// holds copies, as compare_firings takes a vector of them.
struct Completed {
  std::vector<const FolderResult*> rows;
  std::vector<Firing> firings;
  std::vector<std::string> failed;
};

Completed completed_of(const std::vector<FolderResult>& results) {
  Completed c;
  for (const FolderResult& r : results) {
    if (r.completed()) {
      c.rows.push_back(&r);
      c.firings.push_back(*r.firing);
    } else {
      c.failed.push_back(r.folder.name);
    }
  }
  return c;
}

// Pads on the left to w bytes: "It (N.s)" has 8, so a width of 15 puts 7 blanks before it. A
// longer text is not cut and pushes the rest of the row to the right. Text must already be in
// Windows-1252, since an accented letter in UTF-8 would count as two.
std::string right(const std::string& text, std::size_t w) {
  return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

std::string left(const std::string& text, std::size_t w) {
  return text.size() >= w ? text : text + std::string(w - text.size(), ' ');
}

// put_exponent writes into the buffer it is given, so the string is created at its full width
// first.
std::string exponent(double x, int w, int d) {
  std::string field(static_cast<std::size_t>(w), ' ');
  put_exponent(field.data(), w, d, x);
  return field;
}

std::string figure_title(Figure k) {
  const FigureName& n = kFigureNames[k];
  return std::string(n.name) + (n.unit[0] != '\0' ? std::string(" (") + n.unit + ")" : "");
}

// end_record supplies the line end, so the text must not bring one.
void line(Output& out, const std::string& text) {
  out.append(text);
  out.end_record();
}

// The label column of the figure tables.
std::string row_label(const std::string& text) { return left("   " + text, 10); }

void write_header(Output& out, const Completed& c, std::size_t folders) {
  // clang-format off
  line(out, "#");
  line(out, "#  Campanha de ensaios do programa KORVEL, vers\xE3" "o " KORVEL_VERSION);
  line(out, "#");
  line(out, "#  Ensaios completos = " + std::to_string(c.rows.size()) + " de " +
                std::to_string(folders) + " pastas");
  line(out, "#");
  // clang-format on
  if (!c.failed.empty()) {
    std::string names;
    for (const std::string& f : c.failed) names += (names.empty() ? "" : ", ") + f;
    // Names arrive in UTF-8 and are converted once joined; the rest of the header is already
    // written in Windows-1252 bytes.
    line(out, "#  Pastas que falharam = " + windows1252_from_utf8(names));
    line(out, "#");
  }
}

// This table ties each number to its folder. The tables after it show only the number, so they
// must go through the firings in the same order.
void write_firings(Output& out, const Completed& c) {
  // clang-format off
  line(out, "");
  line(out, "");
  line(out, " ---------- ENSAIOS ----------");
  line(out, "");
  line(out, "");
  line(out, row_label("n") + left("classe", 9) + left("designa\xE7\xE3" "o", 13) + "caso / pasta");
  // clang-format on
  for (std::size_t j = 0; j < c.rows.size(); ++j) {
    const Firing& f = c.firings[j];
    line(out, row_label(std::to_string(j + 1)) + left(f.classe, 9) + left(f.designation, 13) +
                  f.caso + " / " + windows1252_from_utf8(c.rows[j]->folder.name));
  }
}

void write_figures(Output& out, const Completed& c, const std::vector<FigureStats>& stats) {
  // clang-format off
  line(out, "");
  line(out, "");
  line(out, " ---------- RESULTADOS ----------");
  line(out, "");
  line(out, "");
  // clang-format on
  std::string titles = row_label("n");
  for (const FigureStats& st : stats) titles += right(figure_title(st.figure), kField);
  line(out, titles);
  for (std::size_t j = 0; j < c.firings.size(); ++j) {
    std::string row = row_label(std::to_string(j + 1));
    for (const FigureStats& st : stats) {
      const std::optional<double>& v = c.firings[j].value[st.figure];
      // A missing value still fills its 15 columns with blanks; otherwise the figures to its right
      // would slide under the wrong titles.
      row += v ? exponent(*v, kField, 6) : std::string(kField, ' ');
    }
    line(out, row);
  }
  line(out, "");
  std::string mean = row_label(
                  "m\xE9"
                  "dia"),
              sd = row_label("desvio"), cv = row_label("CV (%)");
  // The three rows grow together, one figure at a time, and are written only when complete.
  for (const FigureStats& st : stats) {
    mean += exponent(st.mean, kField, 6);
    sd += exponent(st.sd, kField, 6);
    cv += exponent(st.cv, kField, 6);
  }
  line(out, mean);
  line(out, sd);
  line(out, cv);
}

void write_deviations(Output& out, const Completed& c, const std::vector<FigureStats>& stats) {
  // clang-format off
  line(out, "");
  line(out, "");
  // The literal is cut after \xC9 because the D that follows is a hex digit and would be taken
  // into the escape.
  line(out, " ---------- DESVIO DA M\xC9" "DIA (%) ----------");
  line(out, "");
  line(out, "");
  // clang-format on
  std::string titles = row_label("n");
  for (const FigureStats& st : stats) titles += right(kFigureNames[st.figure].name, kField);
  line(out, titles);
  for (std::size_t j = 0; j < c.firings.size(); ++j) {
    std::string row = row_label(std::to_string(j + 1));
    for (const FigureStats& st : stats) {
      const std::optional<double>& d = st.deviation[j];
      // The number takes 13 columns and the star or blank pair the other 2, which keeps the total
      // at the 15 of the titles.
      row +=
          d ? exponent(*d, kField - 2, 4) + (st.marked[j] ? "* " : "  ") : std::string(kField, ' ');
    }
    line(out, row);
  }
  line(out, "");
  // clang-format off
  line(out, "   * = mais de dois desvios-padr\xE3" "o da m\xE9" "dia (desvio-padr\xE3" "o da amostra, n - 1)");
  // clang-format on
}

void write_text(const std::string& path, const Completed& c, const std::vector<FigureStats>& st,
                std::size_t folders) {
  Output out = Output::file(path);
  write_header(out, c, folders);
  write_firings(out, c);
  write_figures(out, c, st);
  write_deviations(out, c, st);
  out.close();
}

// The header fields of the figure columns: name and unit ("It [N.s]").
std::vector<std::string> figure_headers(const std::vector<FigureStats>& st) {
  // Both CSV files take their figure columns from here, so a column has the same title in each.
  std::vector<std::string> header;
  for (const FigureStats& s : st) {
    const FigureName& n = kFigureNames[s.figure];
    header.push_back(csv_text(std::string(n.name) +
                              (n.unit[0] != '\0' ? std::string(" [") + n.unit + "]" : "")));
  }
  return header;
}

// The expanded uncertainties of the firings with a budget, after the figures, when any has one.
bool any_budget(const Completed& c) {
  for (const Firing& f : c.firings)
    if (f.U_Itc) return true;
  return false;
}

// The header and the rows are built apart, so each optional group must be added under the same
// condition and in the same place in both, or the values fall under the wrong titles.
void write_csv(const std::string& path, const Completed& c, const std::vector<FigureStats>& st) {
  Output out = Output::file(path);
  std::vector<std::string> header = {"pasta", "caso", "classe", "designacao"};
  for (std::string& h : figure_headers(st)) header.push_back(std::move(h));
  const bool budget = any_budget(c);
  if (budget) {
    header.push_back("U_Itc [N.s]");
    header.push_back("U_Is [s]");
  }
  // The efficiencies against the ideal of the recorded formulation, when any firing has them.
  bool efficiencies = false, efficiency_U = false;
  // Elements 0 to 3 of efficiency match the four names below, and element 4 is U_eta_Isp. One
  // firing with a value is enough to open the column for the whole file.
  for (const Firing& f : c.firings) {
    efficiencies = efficiencies || f.efficiency[0].has_value();
    efficiency_U = efficiency_U || f.efficiency[4].has_value();
  }
  if (efficiencies) {
    for (const char* name : {"cstar_ideal [m/s]", "eta_cstar", "eta_Cf", "eta_Isp"})
      header.push_back(name);
    if (efficiency_U) header.push_back("U_eta_Isp");
  }
  out.write_block(csv_record(header));
  for (std::size_t j = 0; j < c.firings.size(); ++j) {
    const Firing& f = c.firings[j];
    std::vector<std::string> row = {csv_text(c.rows[j]->folder.name),
                                    csv_text(utf8_from_1252(f.caso)),
                                    csv_text(utf8_from_1252(f.classe)), csv_text(f.designation)};
    for (const FigureStats& s : st) {
      const std::optional<double>& v = f.value[s.figure];
      // An empty field marks a figure the firing does not have, where a 0 would pass for a result.
      row.push_back(v ? csv_number(*v) : "");
    }
    // v points to an optional, so *v tests whether it holds a value and **v reads it.
    if (budget)
      for (const std::optional<double>* v : {&f.U_Itc, &f.U_Is})
        row.push_back(*v ? csv_number(**v) : "");
    // The loop gives 0, 4 or 5 fields: none without efficiencies, the fifth only when its title
    // was written.
    for (std::size_t k = 0; efficiencies && k < (efficiency_U ? 5u : 4u); ++k)
      row.push_back(f.efficiency[k] ? csv_number(*f.efficiency[k]) : "");
    out.write_block(csv_record(row));
  }
  out.close();
}

// The statistics rows of campanha.txt for spreadsheets: one row per statistic, a column per
// figure, the figure columns of campanha.csv.
void write_statistics_csv(const std::string& path, const std::vector<FigureStats>& st) {
  Output out = Output::file(path);
  std::vector<std::string> header = {"estatistica"};
  for (std::string& h : figure_headers(st)) header.push_back(std::move(h));
  out.write_block(csv_record(header));
  // Each row pairs a name with a function that reads one statistic. The count n is turned into a
  // double so that the four share one signature and one loop can write them.
  const struct {
    const char* name;
    double (*of)(const FigureStats&);
  } rows[] = {{"media", [](const FigureStats& s) { return s.mean; }},
              {"desvio", [](const FigureStats& s) { return s.sd; }},
              {"cv_pct", [](const FigureStats& s) { return s.cv; }},
              {"n", [](const FigureStats& s) { return static_cast<double>(s.n); }}};
  for (const auto& r : rows) {
    std::vector<std::string> row = {r.name};
    for (const FigureStats& s : st) row.push_back(csv_number(r.of(s)));
    out.write_block(csv_record(row));
  }
  out.close();
}

}  // namespace

// An empty folder or "." gives the bare name; "out" and "out/" both give out/campanha.csv, without
// a doubled slash.
std::string output_path(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void write_campaign_reports(const std::vector<FolderResult>& results, const std::string& folder) {
  const Completed c = completed_of(results);
  const std::vector<FigureStats> stats = compare_firings(c.firings);
  // results.size() counts the failed folders too, for the "de N pastas" of the header; c alone
  // holds only the completed ones as rows.
  write_text(output_path(folder, "campanha.txt"), c, stats, results.size());
  write_csv(output_path(folder, "campanha.csv"), c, stats);
  write_statistics_csv(output_path(folder, "campanha_estatisticas.csv"), stats);
}

}  // namespace korvel
