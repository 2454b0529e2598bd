/*
 * Turns a finished simulation, its comparison with firings and an optional fit into CSV files, a
 * Windows-1252 text report, chart data and gnuplot scripts. The simulation, the alignment and the
 * fit come in ready; what is computed here is unit scaling, sampling of curves and layout.
 * Quantities arrive in SI units and are scaled where they are written. The predicted curve has two
 * clocks: s.t is the simulation's own, while c.t holds the same steps shifted onto the firing's,
 * so c.t pairs by index with s.F and s.P. The two draw functions build their script first and then
 * hand it to draw_hidden with the image it must produce.
 */
#include "design/design_report.h"

#include <cstdio>
#include <filesystem>
#include <span>

#include "analysis/bucket_extremes.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/paths.h"
#include "core/trimmed.h"
#include "numeric/correctly_rounded.h"
#include "plots/hidden_drawing.h"
#include "plots/plot_scripts.h"
#include "reports/run_log.h"
#include "text/csv.h"
#include "text/number_format.h"
#include "text/report_lines.h"

namespace korvel {

using namespace report_columns;

namespace {

constexpr char kScript[] = "korvel_projeto.gnu";

// The name and the unit go in unquoted, so neither may hold a comma, a quote or a line break.
void row(std::string& out, const char* name, double value, const char* unit) {
  out += name;
  out += ',';
  append_csv_number(out, value);
  out += ',';
  out += unit;
  out += "\r\n";
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a shape is added. The empty string is reached only by a value outside the cases above.
const char* shape_name(GrainShape s) {
  switch (s) {
    case GrainShape::bates:
      return "BATES";
    case GrainShape::end_burner:
      return "End Burner";
    case GrainShape::rod_and_tube:
      return "Rod and Tube";
  }
  return "";
}

}  // namespace

// The ending is matched by exact case and needs a name before it: "a.csv" gives "a_curva.csv", but
// "A.CSV" gives "A.CSV_curva.csv" and a bare ".csv" gives ".csv_curva.csv".
std::string curve_csv_path(const std::string& figures_path) {
  const std::string ending = ".csv";
  if (figures_path.size() > ending.size() &&
      figures_path.compare(figures_path.size() - ending.size(), ending.size(), ending) == 0)
    return figures_path.substr(0, figures_path.size() - ending.size()) + "_curva.csv";
  return figures_path + "_curva.csv";
}

// Both texts are built in memory before either file is opened. s.F and s.P are indexed by the
// length of s.t, so they must be at least as long. Pressures are in MPa among the figures but stay
// in Pa in the curve.
void write_design_csv(const DesignSimulation& s, const std::string& path) {
  std::string figures = "grandeza,valor,unidade\r\n";
  row(figures, "It", s.It, "N.s");
  row(figures, "Isp", s.Isp, "s");
  row(figures, "tq", s.tq, "s");
  row(figures, "M", s.M, "kg");
  row(figures, "Pmax", s.Pmax / 1e6, "MPa");
  row(figures, "Pmed", s.Pmed / 1e6, "MPa");
  row(figures, "Fmax", s.Fmax, "N");
  row(figures, "Fmed", s.Fmed, "N");
  std::string curve = "t,F,P\r\n";
  for (std::size_t i = 0; i < s.t.size(); ++i) {
    append_csv_number(curve, s.t[i]);
    curve += ',';
    append_csv_number(curve, s.F[i]);
    curve += ',';
    append_csv_number(curve, s.P[i]);
    curve += "\r\n";
  }
  // Both files or neither: each is written under a hidden name and renamed when whole.
  Output a = Output::file(path);
  Output b = Output::file(curve_csv_path(path));
  a.write_block(figures);
  b.write_block(curve);
  // Both finish calls stay ahead of the first close: if either throws, neither file has been
  // closed yet.
  a.finish();
  b.finish();
  a.close();
  b.close();
}

// d supplies the values before the fit and f.fitted those after it. The indices in f.tabs refer to
// the fitted propellant's ranges, which need not match the design's in number.
void write_fit(Output& out, const Run& run, const MotorDesign& d, const DesignFit& f) {
  // clang-format off
  section(out, " ---------- AJUSTE DO PROJETO AO ENSAIO ----------");
  line(out, "   arquivo ajustado = " + result_path(run.in, "_ajustado.ric"));
  line(out, "");
  line(out, left("   faixa", 10) + right("Pmin (MPa)", kField) + right("Pmax (MPa)", kField) +
                right("a projeto", kField) + right("n projeto", kField) +
                right("a ajustado", kField) + right("n ajustado", kField));
  // clang-format on
  for (std::size_t j : f.tabs) {
    const PropellantTab& after = f.fitted.propellant.tabs[j];
    // With equal counts, range j of the design is the one that became range j of the fit.
    // Otherwise the index has no counterpart and the design's first range stands in: a design of
    // three ranges fitted as one shows range 1 as the "before" law. The design must then have at
    // least one range.
    const PropellantTab& before = f.fitted.propellant.tabs.size() == d.propellant.tabs.size()
                                      ? d.propellant.tabs[j]
                                      : d.propellant.tabs.front();
    // The stored a gives m/s with P in Pa. Its value in mm/s with P in MPa is the rate at 1 MPa,
    // so it depends on n as well: a = 5e-6 and n = 0.5 give 1000 x 5e-6 x 1000 = 5 mm/s. Each law
    // must therefore be converted with its own n.
    const auto mm = [](const PropellantTab& t) { return 1000 * t.a * cr_pow(1e6, t.n); };
    line(out, left("   " + std::to_string(j + 1), 10) + exponent(after.p_min / 1e6) +
                  exponent(after.p_max / 1e6) + exponent(mm(before)) + exponent(before.n) +
                  exponent(mm(after)) + exponent(after.n));
  }
  line(out, "   (a em mm/s com P em MPa)");
  line(out, "");
  // clang-format off
  line(out, "   efici\xEA" "ncia de c* = " + plain_number(f.eta_cstar, 5) +
                (f.eta_cstar_fitted ? "" : " (mantida)") +
                " (T de cada faixa x eta^2 no arquivo ajustado)");
  line(out, "   efici\xEA" "ncia da tubeira = " + plain_number(f.efficiency, 5) + " (projeto " +
                plain_number(d.nozzle.efficiency, 5) + ")");
  line(out, "   RMS de F = " + plain_number(f.rms_F_before, 4) + " % antes, " +
                plain_number(f.rms_F_after, 4) + " % depois do ajuste (de Fmax medido)");
  // Without a measured pressure the fit keeps both n and the c* efficiency, so this test also
  // drops the line when there are no pressure residuals to report.
  if (f.eta_cstar_fitted || f.n_fitted)
    line(out, "   RMS de P = " + plain_number(f.rms_P_before, 4) + " % antes, " +
                  plain_number(f.rms_P_after, 4) + " % depois do ajuste (de Pmax medido)");
  line(out, "   propelente deixado sem queimar (limite de alma) = " +
                plain_number(f.sliver, 5) + " kg, contado no balan\xE7" "o de massa");
  // clang-format on
  for (const std::string& note : f.notes) line(out, "   AVISO: " + note);
}

// The report is written in Windows-1252: the motor file's name and the propellant's are converted
// from UTF-8, and accented letters in the literals are single-byte escapes. A null fit leaves out
// the last section.
void write_design_report(const Run& run, const MotorDesign& d, const std::string& ric_name,
                         const DesignComparison& c, const DesignFit* fit) {
  Output out = Output::file(result_path(run.in, "_projeto.txt"));
  write_file_header(out, run.in);
  // clang-format off
  section(out, " ---------- PROJETO DO MOTOR ----------");
  line(out, "   arquivo de motor = " + windows1252_from_utf8(ric_name) + " (formato " +
                d.version + ")");
  line(out, "   propelente = " + windows1252_from_utf8(d.propellant.name) + ", " +
                std::to_string(d.propellant.tabs.size()) + " faixa(s) de press\xE3" "o");
  line(out, "   gr\xE3" "os = " + std::to_string(d.grains.size()));
  for (std::size_t i = 0; i < d.grains.size(); ++i) {
    const DesignGrain& g = d.grains[i];
    // An end burner has no core, so its line ends at the length.
    line(out, "     " + std::to_string(i + 1) + ": " + shape_name(g.shape) + ", D = " +
                  plain_number(1000 * g.diameter, 6) + " mm, L = " +
                  plain_number(1000 * g.length, 6) + " mm" +
                  (g.shape == GrainShape::end_burner
                       ? std::string()
                       : ", n\xFA" "cleo = " + plain_number(1000 * g.core, 6) + " mm"));
  }
  // The literal is split after \xED because a hex escape takes in every hex digit that follows it:
  // joined to "da" it would read as one value too large for a char. The same holds for the other
  // splits before a letter from a to f.
  line(out, "   garganta = " + plain_number(1000 * d.nozzle.throat, 6) + " mm, sa\xED" "da = " +
                plain_number(1000 * d.nozzle.exit, 6) + " mm, efici\xEA" "ncia = " +
                plain_number(d.nozzle.efficiency, 6));
  section(out, " ---------- PREVISTO E MEDIDO ----------");
  line(out, left("   grandeza", 18) + right("previsto", kField) + right("medido", kField) +
                right("diferen\xE7" "a (%)", kField));
  // A figure the firing did not measure keeps its row and its predicted value; its measured and
  // difference members are not printed.
  for (const ComparedFigure& f : c.figures) {
    const std::string name = std::string("   ") + f.name + " (" + f.unit + ")";
    if (f.known) {
      line(out, left(name, 18) + exponent(f.predicted) + exponent(f.measured) +
                    exponent(f.difference));
    } else {
      line(out, left(name, 18) + exponent(f.predicted) + right("n\xE3" "o medido", kField) +
                    right("-", kField));
    }
  }
  line(out, "");
  line(out, "   RMS de F na janela comum = " + plain_number(c.rms_F, 4) + " % de Fmax medido");
  if (c.pressure) {
    line(out, "   RMS de P na janela comum = " + plain_number(c.rms_P, 4) + " % de Pmax medido");
  } else {
    line(out, "   RMS de P: press\xE3" "o n\xE3" "o medida");
  }
  line(out, "   janela comum = de " + plain_number(c.t_from, 6) + " s a " +
                plain_number(c.t_to, 6) + " s, " + std::to_string(c.samples) + " amostras");
  line(out, "   curva prevista deslocada de " + plain_number(c.shift, 6) +
                " s (subida a 5 % do pico: prevista em " + plain_number(c.t5_predicted, 6) +
                " s, medida em " + plain_number(c.t5_measured, 6) + " s)");
  // These lines put into words conventions that are computed elsewhere, so a change to the
  // difference, the time window or the interpolation must be repeated here.
  section(out, " ---------- DEFINI\xC7\xD5" "ES ----------");
  line(out, "   diferen\xE7" "a = (medido - previsto) / previsto; previsto: simula\xE7\xE3" "o "
            "quase estacion\xE1" "ria do projeto em passos de " +
                plain_number(d.config.timestep, 6) + " s;");
  line(out, "   tq previsto: da igni\xE7\xE3" "o ao fim da simula\xE7\xE3" "o; tq medido: "
            "janela de queima do ensaio; Isp medido = It / (M g0) com M do caso;");
  line(out, "   press\xF5" "es absolutas; RMS nas amostras medidas da janela comum, a curva "
            "prevista interpolada entre seus passos");
  // clang-format on
  if (fit != nullptr) write_fit(out, run, d, *fit);
  out.close();
}

std::vector<ExtraChart> design_charts(const DesignSimulation& s, const DesignComparison& c,
                                      const MeasuredFiring& m) {
  // The samples to keep are chosen from thrust and pressure together, so one list of indices
  // serves both charts and an extreme of either is kept. The spans only refer to m's vectors. An
  // unmeasured pressure is left out, since m.P may not match m.F in length.
  std::vector<std::span<const double>> series = {m.F};
  if (c.pressure) series.push_back(m.P);
  const std::vector<std::size_t> kept = bucket_extremes(series, kChartBuckets);
  // The scale is applied to both curves, 1e-6 turning Pa into MPa. Only the measured samples are
  // thinned; the predicted curve keeps each step and takes its times from c.t, so the two must
  // have equal lengths.
  const auto chart = [&](const char* id, const char* y_label, const std::vector<double>& measured,
                         const std::vector<double>& predicted, double scale) {
    Chart ch;
    ch.id = id;
    ch.mode = 2;
    ch.x_label = "tempo (s)";
    ch.y_label = y_label;
    ChartSeries a{"medido", {}, {}, false, 0};
    for (std::size_t k : kept) {
      a.x.push_back(m.t[k]);
      a.y.push_back(measured[k] * scale);
    }
    ChartSeries b{"previsto (projeto)", c.t, {}, true, 1};
    for (double v : predicted) b.y.push_back(v * scale);
    ch.series = {std::move(a), std::move(b)};
    ch.marks.bands.push_back({c.t_from, c.t_to, "janela comum"});
    return ch;
  };
  std::vector<ExtraChart> out;
  out.push_back({chart("projeto_empuxo", "empuxo (N)", m.F, s.F, 1), "Projeto e ensaio: empuxo",
                 "O empuxo medido e o previsto pelo projeto (tracejado), alinhados na subida a 5 "
                 "% do pico; faixa sombreada: a janela comum do RMS."});
  if (c.pressure)
    out.push_back(
        {chart("projeto_pressao", "press\xC3\xA3o na c\xC3\xA2mara (MPa)", m.P, s.P, 1e-6),
         "Projeto e ensaio: press\xC3\xA3o",
         "A press\xC3\xA3o medida e a prevista (tracejada), absolutas."});
  return out;
}

// The data goes into the script as named blocks, so gnuplot needs no other file. c.t must not be
// empty, as its first and last times set the span of the dashed curve.
std::string design_plot_script(const Run& run, const DesignSimulation& s, const DesignComparison& c,
                               const MeasuredFiring& m) {
  const std::string image = result_path(run.in, "_projeto.png");
  std::string t = "set encoding utf8\n";
  t += "set term png nocrop enhanced size 1280, 720\n";
  t += "set out '" + gnuplot_quoted(image) + "'\n";
  t += "set key right top box noenhanced\n";
  t += "set xlabel 'tempo (s)'\n";
  t += "set ylabel 'empuxo (N)'\n";
  t += "set grid\n";
  // The case title is Windows-1252 while the script declares UTF-8, so it is converted before it
  // is quoted.
  t += "set title '" + gnuplot_quoted(utf8_from_1252(trimmed(run.in.titulo))) +
       ": projeto e ensaio'\n";
  if (c.pressure) {
    t += "set y2label 'press\xC3\xA3o da c\xC3\xA2mara (MPa)'\n";
    // The right side carries the pressure scale, so the thrust tics must not be mirrored there.
    t += "set y2tics\nset ytics nomirror\n";
  }
  t += "$medido << EOD\n";
  for (std::size_t i = 0; i < m.t.size(); ++i) {
    append_csv_number(t, m.t[i]);
    t += ' ';
    append_csv_number(t, m.F[i]);
    t += ' ';
    // The zero only keeps the row at three columns. Without a measured pressure m.P is not read,
    // and the plot command below does not use column 3.
    append_csv_number(t, c.pressure ? m.P[i] / 1e6 : 0.0);
    t += '\n';
  }
  // The predicted curve dashed by hand (the png terminal draws every line solid): 600 points
  // over its span, four drawn and two left out, each dash a block of its own.
  t += "EOD\n$previsto << EOD\n";
  constexpr int kPoints = 600;
  const double from = c.t.front(), span = c.t.back() - c.t.front();
  for (int i = 0; i <= kPoints; ++i) {
    // Points 0 to 3 form a dash, 4 writes the blank line that makes gnuplot lift the pen, 5 writes
    // nothing and 6 starts the next dash. Dash and gap each span three steps: on a 3 s curve, 15
    // ms each. Point 600 is written too, alone in its block.
    if (i % 6 >= 4) {
      if (i % 6 == 4) t += '\n';
      continue;
    }
    // span * i comes first and is a double, so i / kPoints is never taken as an integer division.
    const double x = from + span * i / kPoints;
    append_csv_number(t, x);
    t += ' ';
    append_csv_number(t, curve_at(c.t, s.F, x));
    t += ' ';
    append_csv_number(t, curve_at(c.t, s.P, x) / 1e6);
    t += '\n';
  }
  t += "EOD\n";
  // Colour tells the quantity and dashing tells measured from predicted. Each trailing backslash
  // must be the last character of its line, or gnuplot ends the command there.
  t += "plot $medido using 1:2 with lines lw 2 lc rgb '#1f77b4' title 'empuxo medido', \\\n";
  t += "     $previsto using 1:2 with lines lw 2 lc rgb '#1f77b4' title 'empuxo previsto'";
  if (c.pressure) {
    t += ", \\\n     $medido using 1:3 axes x1y2 with lines lw 2 lc rgb '#d62728' title "
         "'press\xC3\xA3o medida', \\\n";
    t += "     $previsto using 1:3 axes x1y2 with lines lw 2 lc rgb '#d62728' title "
         "'press\xC3\xA3o prevista'";
  }
  // An empty "set out" makes gnuplot close the image file, so that it is complete.
  return t + "\nset out\n";
}

void write_firings_csv(const std::vector<ComparedFiring>& firings, const std::string& path) {
  std::string text = "pasta,grandeza,unidade,previsto,medido,diferenca_pct\r\n";
  for (const ComparedFiring& f : firings) {
    for (const ComparedFigure& g : f.c.figures) {
      text += csv_text(f.folder) + "," + g.name + "," + g.unit + ",";
      append_csv_number(text, g.predicted);
      text += ",";
      if (g.known) {
        append_csv_number(text, g.measured);
        text += ",";
        append_csv_number(text, g.difference);
      } else {
        // One comma here leaves the last two fields empty: the row ends "predicted,," and still
        // has six columns.
        text += ",";
      }
      text += "\r\n";
    }
  }
  Output out = Output::file(path);
  out.write_block(text);
  out.close();
}

// Needs at least one firing and a simulation with at least one step, since the first firing and
// both ends of s.t are read without a check.
std::string firings_plot_script(const DesignSimulation& s,
                                const std::vector<ComparedFiring>& firings) {
  std::string t = "set encoding utf8\n";
  t += "set term png nocrop enhanced size 1280, 720\n";
  t += "set out '" + gnuplot_quoted(kFiringsImage) + "'\n";
  t += "set key right top box noenhanced\n";
  t += "set xlabel 'tempo desde a subida a 5 % (s)'\n";
  t += "set ylabel 'empuxo (N)'\n";
  t += "set grid\n";
  t += "set title 'Projeto e " + std::to_string(firings.size()) + " ensaios'\n";
  // Every curve from its own 5 % rise; the predicted one dashed by hand, as in each firing's.
  for (std::size_t j = 0; j < firings.size(); ++j) {
    const ComparedFiring& f = firings[j];
    // The blocks are numbered from 1, and the plot command at the end must build the same names.
    t += "$ensaio" + std::to_string(j + 1) + " << EOD\n";
    for (std::size_t i = 0; i < f.m.t.size(); ++i) {
      append_csv_number(t, f.m.t[i] - f.c.t5_measured);
      t += ' ';
      append_csv_number(t, f.m.F[i]);
      t += '\n';
    }
    t += "EOD\n";
  }
  t += "$previsto << EOD\n";
  constexpr int kPoints = 600;
  const double from = s.t.front(), span = s.t.back() - s.t.front();
  for (int i = 0; i <= kPoints; ++i) {
    if (i % 6 >= 4) {
      if (i % 6 == 4) t += '\n';
      continue;
    }
    const double x = from + span * i / kPoints;
    // x runs on the simulation's own clock here, so subtracting the predicted rise time puts the
    // rise at 0: with a rise at 0.12 s, x = 0.12 is plotted at 0. The one predicted curve takes
    // that time from the first firing.
    append_csv_number(t, x - firings.front().c.t5_predicted);
    t += ' ';
    append_csv_number(t, curve_at(s.t, s.F, x));
    t += '\n';
  }
  t += "EOD\n";
  // gnuplot draws in the order listed, so the firings lie over the predicted curve.
  t += "plot $previsto using 1:2 with lines lw 3 lc rgb 'black' title 'previsto (projeto)'";
  for (std::size_t j = 0; j < firings.size(); ++j)
    t += ", \\\n     $ensaio" + std::to_string(j + 1) + " using 1:2 with lines lw 2 title '" +
         gnuplot_quoted(firings[j].folder) + "'";
  return t + "\nset out\n";
}

std::string draw_firings_plot(const DesignSimulation& s, const std::vector<ComparedFiring>& firings,
                              const PlotterOptions& plotter) {
  // With no program set, plain "gnuplot" is started. The program and the script's name are passed
  // as separate items, not joined into one command line.
  const std::string program = plotter.program.empty() ? "gnuplot" : plotter.program;
  return draw_hidden(kFiringsScript, firings_plot_script(s, firings), kFiringsImage,
                     [&](const std::string& drawn) {
                       return start_process({program, drawn}, plotter.time_limit);
                     });
}

std::string draw_design_plot(const Run& run, const DesignSimulation& s, const DesignComparison& c,
                             const MeasuredFiring& m, const PlotterOptions& plotter) {
  // The image named here must be the one the script sets as its output, so both build it from the
  // same result_path call.
  return draw_hidden(std::string(kScriptFolder) + kScript, design_plot_script(run, s, c, m),
                     result_path(run.in, "_projeto.png"), [&](const std::string& drawn) {
                       return run_command(".\\gnuplot\\GNUPLOT.exe " + drawn, plotter);
                     });
}

}  // namespace korvel
