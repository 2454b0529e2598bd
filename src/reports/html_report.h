#pragma once
// The report of a firing to share, ./resultados/<caso>_relatorio.html: one UTF-8 page in
// Portuguese that opens anywhere and offline (html_page.h): title, case, source file and its
// SHA-256 (when imported), date of the run; the certification figures with their expanded
// uncertainties when the run has a budget; the summary report's figures; the measured pressure's
// figures when there is one; the noise and tare of the import; and two charts: the thrust curve,
// zoomable and pannable, with the 5 % and 10 % crossings and the burn window marked, and the
// chamber pressure, reconstructed and measured. The figures are shown with the digits of the
// reports that print them. The charts of a long record keep the smallest and largest sample of
// each of kChartBuckets stretches (peaks survive), so the page stays small (under 2 MB) whatever
// the record; the figures always come from the whole record.
// Reads: the inputs, notes, F, P0, dt, nc, win, It, ch, cls, sum, cert, pc, mp.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/output.h"
#include "core/run.h"
#include "reports/html_page.h"

namespace korvel {

inline constexpr std::size_t kChartBuckets = 2000;

// The expanded uncertainties of the certification figures (coverage factor k); a figure without
// one is empty.
struct ExpandedUncertainty {
  double k = 2;
  std::optional<double> Itc, Fpico, tq5, Fmed5, Is;  // [N.s], [N], [s], [N], [s]
  // The figures whose U is partial, by key ("Itc"), with what is missing (ASCII): they show no U.
  std::vector<std::pair<std::string, std::string>> partial = {};
};

// A chart that a command adds after the run's own (korvel projeto: the design beside the
// firing), under its heading (UTF-8) with its note (HTML).
struct ExtraChart {
  Chart chart;
  std::string heading;
  std::string note;
};

// What the page shows besides the run's record.
struct HtmlReportExtras {
  std::string date;                                // of the run, as shown
  std::optional<ExpandedUncertainty> uncertainty;  // when the run has an uncertainty budget
};

// The expanded uncertainties of the run's uncertainty budget: this is where the budget's figures
// enter the report. Empty while the run has no budget.
std::optional<ExpandedUncertainty> expanded_uncertainty(const Run& run);

// The whole page, with the charts a command adds after the run's.
std::string html_report(const Run& run, const HtmlReportExtras& extras,
                        const std::vector<ExtraChart>& charts = {});

// The phase: its message in the run log, then the page, with the date of the run and the run's
// expanded uncertainties.
void write_html_report(const Run& run, Output& log);

// The page written again after the run, with the charts a command adds.
void write_html_report_with(const Run& run, const std::vector<ExtraChart>& charts);

}  // namespace korvel
