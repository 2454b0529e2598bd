#pragma once
// The files of `korvel projeto`.
// The design alone, where --saida names them:
// - ARQ.csv (RFC 4180, UTF-8, CR LF): grandeza,valor,unidade, rows It (N.s), Isp (s), tq (s),
//   M (kg), Pmax and Pmed (MPa), Fmax and Fmed (N);
// - ARQ_curva.csv: t,F,P (s, N, Pa), one row per step of the simulation.
// Beside a firing, in its folder:
// - ./resultados/<caso>_projeto.txt (Windows-1252, CR LF, the seven-line header of the reports):
//   the design, the figures predicted and measured with their difference, the RMS of F and P;
//   with the fit, the law of each fitted range before and after, the efficiencies, the RMS
//   before and after and what the firing could not determine;
// - ./resultados/<caso>_ajustado.ric, with the fit (ric_file.h);
// - ./resultados/<caso>_projeto.png: the measured thrust and pressure (solid) and the predicted
//   ones (dashed), aligned at their 5 % rise, drawn by gnuplot from ./gnu/korvel_projeto.gnu
//   when the case draws its plots (graficos = 1);
// Numbers in the CSV files read back as the same double.

#include <string>
#include <vector>

#include "core/run.h"
#include "design/design_comparison.h"
#include "design/design_fit.h"
#include "input/motor_design.h"
#include "plots/run_command.h"
#include "reports/html_report.h"
#include "simulation/motor_simulation.h"

namespace korvel {

// Several firings beside the design, in the folder the command started in:
// - projeto_ensaios.csv (RFC 4180, UTF-8, CR LF): pasta,grandeza,unidade,previsto,medido,
//   diferenca_pct, one row per figure of each firing (empty fields for what it did not measure);
// - projeto_ensaios.png (from projeto_ensaios.gnu): the predicted thrust (dashed) over every
//   firing's, each aligned at its 5 % rise.
inline constexpr char kFiringsCsv[] = "projeto_ensaios.csv";
inline constexpr char kFiringsImage[] = "projeto_ensaios.png";
inline constexpr char kFiringsScript[] = "projeto_ensaios.gnu";

struct ComparedFiring {
  std::string folder;  // as given
  MeasuredFiring m;
  DesignComparison c;
};

// Throws FileError (cannot_write).
void write_firings_csv(const std::vector<ComparedFiring>& firings, const std::string& path);

std::string firings_plot_script(const DesignSimulation& s,
                                const std::vector<ComparedFiring>& firings);

// Writes the script and draws its image hidden (draw_hidden): the image takes its name only when
// whole. Returns the warning line, or "" when the image is there.
std::string draw_firings_plot(const DesignSimulation& s, const std::vector<ComparedFiring>& firings,
                              const PlotterOptions& plotter);

// "ARQ_curva.csv" beside "ARQ.csv" (the name with _curva before its .csv, or added).
std::string curve_csv_path(const std::string& figures_path);

// The figures file and the curve beside it. Throws FileError (cannot_write).
void write_design_csv(const DesignSimulation& s, const std::string& path);

// The table's text, and the file, with the fit's section when there is one. Throws FileError
// (cannot_write).
void write_design_report(const Run& run, const MotorDesign& d, const std::string& ric_name,
                         const DesignComparison& c, const DesignFit* fit = nullptr);

// The charts of the HTML report: the thrust measured and predicted (dashed), aligned at their 5 %
// rise, and the pressures when the firing measured them (a long record keeps the smallest and
// largest sample of each stretch of it).
std::vector<ExtraChart> design_charts(const DesignSimulation& s, const DesignComparison& c,
                                      const MeasuredFiring& m);

std::string design_plot_script(const Run& run, const DesignSimulation& s, const DesignComparison& c,
                               const MeasuredFiring& m);

// Writes the script and runs the plotter in the working folder (the firing's) on a hidden copy
// of it (draw_hidden); returns the warning line (ASCII, beginning with AVISO), or "" when the
// image is there.
std::string draw_design_plot(const Run& run, const DesignSimulation& s, const DesignComparison& c,
                             const MeasuredFiring& m, const PlotterOptions& plotter);

}  // namespace korvel
