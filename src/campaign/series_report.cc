/*
 * Renders the judgement of a series of firings as a Windows-1252 text, as CSV rows and as a
 * section of an HTML page. Both public functions start at judged_of, which drops the folders that
 * did not complete and hands the rest to judge_series; the renderers then walk the resulting rules
 * without judging anything themselves. Index k means the same firing in the names and in a rule's
 * firings, and that shared order ties a name to its checks. Encodings differ by output, so folder
 * and rule names are converted or escaped where they are written.
 */
#include "campaign/series_report.h"

#include <cmath>

#include "campaign/campaign_report.h"
#include "campaign/series_rules.h"
#include "core/output.h"
#include "reports/html_page.h"
#include "text/csv.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr int kDigits = 4;  // of the figures in the text and the page

struct Judged {
  std::vector<std::string> names;  // the completed folders, UTF-8
  SeriesVerdict verdict;
};

// names and firings grow together, so names[k] belongs to the k-th firing judged and to firings[k]
// of each rule that is judged firing by firing.
Judged judged_of(const std::vector<FolderResult>& results) {
  Judged j;
  std::vector<Firing> firings;
  for (const FolderResult& r : results) {
    // The dereference of r.firing below relies on completed() holding only for a folder that has a
    // firing.
    if (!r.completed()) continue;
    j.names.push_back(r.folder.name);
    firings.push_back(*r.firing);
  }
  j.verdict = judge_series(firings);
  return j;
}

std::string shown(double x, const std::string& unit) {
  if (!std::isfinite(x)) return "-";
  return plain_number(x, kDigits) + (unit.empty() ? "" : " " + unit);
}

// Two rules have no single number to print: the delay's tolerance depends on the stated delay, and
// the sea-level limit is the number of firings. The result is Windows-1252, so the page has to
// convert it.
std::string limit_text(const RuleVerdict& r) {
  if (r.key == "retardo")
    return "1,5 s ou 20 % do declarado, no m\xE1"
           "ximo 3 s";
  if (r.key == "nivel_do_mar") return "todos";
  return std::string(r.least ? ">= " : "<= ") + shown(r.limit, r.unit);
}

// w counts bytes, which match columns in a one-byte encoding such as Windows-1252. Longer text is
// kept whole and pushes the rest of its row to the right.
std::string padded(std::string text, std::size_t w) {
  if (text.size() < w) text.append(w - text.size(), ' ');
  return text;
}

void line(Output& out, const std::string& text) {
  out.append(text);
  out.end_record();
}

void write_text(const std::string& path, const Judged& j) {
  const SeriesVerdict& s = j.verdict;
  Output out = Output::file(path);
  // clang-format off
  line(out, "#");
  line(out, "#  Campanha julgada pelas regras de certifica\xE7\xE3" "o, programa KORVEL, vers\xE3" "o "
            KORVEL_VERSION);
  line(out, "#");
  line(out, "   ensaios julgados = " + std::to_string(j.names.size()));
  line(out, std::string("   motor = ") + (s.high_power ? "de alta pot\xEA" "ncia" : "de modelismo") +
            " (impulso total m\xE9" "dio " + shown(s.mean_Itc, "N.s") + "; de modelismo at\xE9"
            " 160 N.s)");
  // A hex escape runs on while hex digits follow, so the literal is closed before the d of "dio";
  // joined, the d would become part of the escape.
  line(out, "   empuxo m\xE9" "dio da s\xE9" "rie = " + shown(s.mean_Fmed5, "N"));
  line(out, "   ao n\xED" "vel do mar = " + std::to_string(s.at_sea_level) + " de " +
            std::to_string(j.names.size()) + " ensaios (os outros julgados pelas figuras medidas "
            "no local)");
  line(out, "");
  line(out, "   " + padded("regra", 48) + padded("s\xE9" "rie", 14) + padded("limite", 44) +
            "resultado");
  // clang-format on
  for (const RuleVerdict& r : s.rules) {
    line(out, "   " + padded(r.name, 48) + padded(shown(r.value, r.unit), 14) +
                  padded(limit_text(r), 44) + verdict_text(r.verdict));
  }
  line(out, "");
  line(out,
       "   ensaio: regras que n\xE3"
       "o cumpre");
  for (std::size_t k = 0; k < j.names.size(); ++k) {
    std::string breaks, unknown;
    for (const RuleVerdict& r : s.rules) {
      // The rules of the series as a whole (ensaios, desvio_impulso) have an empty firings list
      // and drop out here for every k.
      if (k >= r.firings.size()) continue;
      const FiringCheck& c = r.firings[k];
      if (c.verdict == Verdict::fail)
        breaks += (breaks.empty() ? "" : "; ") + r.key + " (" + c.why + ")";
      if (c.verdict == Verdict::unknown)
        unknown += (unknown.empty() ? "" : "; ") + r.key + " (" + c.why + ")";
    }
    std::string text = "   " + windows1252_from_utf8(j.names[k]) + ": " +
                       (breaks.empty() ? std::string("nenhuma") : breaks);
    // Kept apart from the broken rules: a firing can show "nenhuma" and still have rules that
    // could not be judged.
    if (!unknown.empty()) text += "; indeterminadas: " + unknown;
    line(out, text);
  }
  line(out, "");
  line(out, std::string("   s\xE9"
                        "rie: ") +
                verdict_text(s.verdict));
  out.close();
}

void write_csv(const std::string& path, const Judged& j) {
  Output out = Output::file(path);
  out.write_block(
      csv_record({"pasta", "regra", "valor", "unidade", "limite", "resultado", "motivo"}));
  // A missing figure becomes an empty field, not the "-" of the text, so the column holds numbers
  // or nothing.
  const auto number = [](double x) { return std::isfinite(x) ? csv_number(x) : std::string(); };
  // The key is written and not the name, which is Windows-1252 and would not fit a UTF-8 file.
  for (const RuleVerdict& r : j.verdict.rules)
    out.write_block(csv_record(
        {"", r.key, number(r.value), r.unit, number(r.limit), verdict_text(r.verdict), ""}));
  for (std::size_t k = 0; k < j.names.size(); ++k) {
    // Four of the six rules are judged per firing, so 10 firings give 6 + 4 * 10 = 46 rows below
    // the header.
    for (const RuleVerdict& r : j.verdict.rules) {
      if (k >= r.firings.size()) continue;
      const FiringCheck& c = r.firings[k];
      out.write_block(csv_record({csv_text(j.names[k]), r.key, number(c.value), r.unit,
                                  number(c.limit), verdict_text(c.verdict), csv_text(c.why)}));
    }
  }
  out.close();
}

}  // namespace

// One judgement feeds both files, so they cannot disagree. The text is written first and stays on
// disk if the CSV then fails.
void write_series_verdict(const std::vector<FolderResult>& results, const std::string& folder) {
  const Judged j = judged_of(results);
  write_text(output_path(folder, "campanha_certificacao.txt"), j);
  write_csv(output_path(folder, "campanha_certificacao.csv"), j);
}

std::string series_verdict_section(const std::vector<FolderResult>& results) {
  const Judged j = judged_of(results);
  const SeriesVerdict& s = j.verdict;
  std::string out = "<h2 id=\"certificacao\">Regras de certifica\xC3\xA7\xC3\xA3o</h2>\n";
  out += "<p class=\"nota\">Motor " +
         std::string(s.high_power ? "de alta pot\xC3\xAAncia" : "de modelismo") +
         " (impulso total m\xC3\xA9"
         "dio " +
         html_text(shown(s.mean_Itc, "N.s")) + "); " + std::to_string(s.at_sea_level) + " de " +
         std::to_string(j.names.size()) +
         " ensaios ao n\xC3\xADvel do mar, os outros julgados pelas figuras medidas no local. "
         "S\xC3\xA9rie: <strong data-campo=\"veredito\">" +
         verdict_text(s.verdict) + "</strong>.</p>\n";
  out +=
      "<table class=\"figuras\">\n<tr><th>regra</th><th>s\xC3\xA9rie</th><th>limite</th>"
      "<th>resultado</th></tr>\n";
  // r.name and limit_text are Windows-1252 and go through html_text_1252; verdict_text is plain
  // ASCII without markup and goes in as it is.
  for (const RuleVerdict& r : s.rules)
    out += "<tr data-regra=\"" + r.key + "\"><th>" + html_text_1252(r.name) +
           "</th><td class=\"valor\">" + html_text(shown(r.value, r.unit)) + "</td><td>" +
           html_text_1252(limit_text(r)) + "</td><td>" + verdict_text(r.verdict) + "</td></tr>\n";
  out +=
      "</table>\n<table class=\"figuras\">\n<tr><th>ensaio</th><th>regras que n\xC3\xA3o "
      "cumpre</th></tr>\n";
  for (std::size_t k = 0; k < j.names.size(); ++k) {
    std::string breaks;
    // Only failures are listed here, so "nenhuma" on the page does not mean that every rule could
    // be judged. The size test has to come before the index.
    for (const RuleVerdict& r : s.rules)
      if (k < r.firings.size() && r.firings[k].verdict == Verdict::fail)
        breaks += (breaks.empty() ? "" : "; ") + html_text(r.key + " (" + r.firings[k].why + ")");
    out += "<tr data-ensaio=\"" + html_text(j.names[k]) + "\"><th>" + html_text(j.names[k]) +
           "</th><td>" + (breaks.empty() ? std::string("nenhuma") : breaks) + "</td></tr>\n";
  }
  return out + "</table>\n";
}

}  // namespace korvel
