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
//   ones (dashed), aligned at their 5 % rise, drawn by gnuplot from ./gnu/korvel_projeto.gnu.
// Numbers in the CSV files read back as the same double.

#include <string>

#include "core/run.h"
#include "design/design_comparison.h"
#include "design/design_fit.h"
#include "design/motor_simulation.h"
#include "input/motor_design.h"
#include "plots/run_command.h"
#include "reports/html_report.h"

namespace korvel {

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

// Writes the script and runs the plotter in the working folder (the firing's); returns the
// warning line (ASCII, beginning with AVISO), or "" when the image is there.
std::string draw_design_plot(const Run& run, const DesignSimulation& s, const DesignComparison& c,
                             const MeasuredFiring& m, const PlotterOptions& plotter);

}  // namespace korvel
