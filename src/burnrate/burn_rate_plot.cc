/*
 * Builds gnuplot scripts as text and runs the plotter on them, for one firing or for several
 * together. A script is put together in a fixed order: the image settings, the axis ranges worked
 * out from points and laws, the data as named inline blocks, and last a plot command that refers
 * to those blocks by name. Measured data arrive in SI units and are turned into MPa and mm/s as
 * they are written.
 */
#include "burnrate/burn_rate_plot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/errors.h"
#include "core/interruption.h"
#include "core/output.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/trimmed.h"
#include "plots/hidden_drawing.h"
#include "plots/plot_scripts.h"
#include "text/csv.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr char kFiringScript[] = "korvel_taxa.gnu";

// The axes, the labels and the title (UTF-8) of an image.
std::string head(const std::string& image, const std::string& title_utf8) {
  std::string s = "set encoding utf8\n";
  s += "set term png nocrop enhanced size 1280, 720\n";
  s += "set out '" + gnuplot_quoted(image) + "'\n";
  s += "set logscale xy\n";
  // The terminal is in enhanced mode, where _ and ^ are markup; noenhanced on the key and the
  // title lets folder and case names appear as typed.
  s += "set key left top box noenhanced\n";
  s += "set xlabel 'press\xC3\xA3o da c\xC3\xA2mara (MPa)'\n";
  s += "set ylabel 'taxa de queima (mm/s)'\n";
  s += "set grid\n";
  s += "set format xy '%g'\n";
  s += "set title '" + gnuplot_quoted(title_utf8) + "' noenhanced\n";
  return s;
}

// The extent of the values of an axis.
struct Extent {
  // The limits start inverted so the first value sets both. fmin and fmax pass over NaN, so such a
  // value leaves the extent as it was.
  double lo = INFINITY, hi = -INFINITY;
  void add(double v) {
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
};

// A log axis a quarter beyond the values, at least a factor of three wide, labelled at 1 to 9
// times the powers of ten inside it (a span within a decade has no label of its own otherwise).
std::string log_axis(char axis, Extent e) {
  double lo = e.lo / 1.25, hi = e.hi * 1.25;
  // Values from 4 to 5 become 3.2 to 6.25, a ratio of about 1.95; the span is then rebuilt around
  // the geometric centre 4.47 with a factor of sqrt(3) either way, giving about 2.58 to 7.75.
  // Values from 2 to 4 give 1.6 to 5, which is wide enough and stays.
  if (!(hi / lo >= 3)) {
    const double centre = std::sqrt(lo * hi);
    lo = centre / 1.7320508075688772;
    hi = centre * 1.7320508075688772;
  }
  std::string s =
      std::string("set ") + axis + "range [" + csv_number(lo) + ":" + csv_number(hi) + "]\n";
  std::string tics;
  for (int k = -3; k <= 4; ++k) {
    for (char m = '1'; m <= '9'; ++m) {
      // Builds the digits by hand: 2 with k = 1 gives 20, with k = -2 gives 0.02. The loops span
      // 0.001 to 90000, and the test below keeps the tics inside the axis.
      const std::string text = k >= 0
                                   ? m + std::string(static_cast<std::size_t>(k), '0')
                                   : "0." + std::string(static_cast<std::size_t>(-k - 1), '0') + m;
      const double v = std::strtod(text.c_str(), nullptr);
      if (v >= lo && v <= hi) tics += (tics.empty() ? "" : ", ") + text;
    }
  }
  return s + "set " + axis + "tics (" + tics + ")\n";
}

// The axes of points (P [Pa], r [m/s]) and laws, in MPa and mm/s.
std::string axes(const std::vector<const std::vector<double>*>& P,
                 const std::vector<const std::vector<double>*>& r,
                 const std::vector<const LawFit*>& laws) {
  Extent x, y;
  for (const std::vector<double>* list : P)
    for (double v : *list) x.add(v / 1e6);
  for (const std::vector<double>* list : r)
    for (double v : *list) y.add(1000 * v);
  for (const LawFit* f : laws) {
    for (double p : {f->p_min, f->p_max}) {
      x.add(p / 1e6);
      // law_rate takes P in Pa and gives mm/s, so unlike the measured rates it is not multiplied
      // by 1000.
      y.add(law_rate(*f, p));
    }
  }
  return log_axis('x', x) + log_axis('y', y);
}

void add_point(std::string& s, double P, double r) {
  append_csv_number(s, P / 1e6);
  s += ' ';
  append_csv_number(s, 1000 * r);
  s += '\n';
}

// A data block of the points (P [Pa], r [m/s]) in MPa and mm/s.
std::string points_block(const std::string& name, const std::vector<double>& P,
                         const std::vector<double>& r) {
  std::string s = "$" + name + " << EOD\n";
  for (std::size_t k = 0; k < P.size(); ++k) add_point(s, P[k], r[k]);
  return s + "EOD\n";
}

// The law over the pressures of its fit: two points make its line on log axes.
std::string law_block(const std::string& name, const LawFit& f) {
  std::string s = "$" + name + " << EOD\n";
  for (double P : {f.p_min, f.p_max}) {
    append_csv_number(s, P / 1e6);
    s += ' ';
    // add_point does not fit here: it would scale by 1000 a rate that is already in mm/s.
    append_csv_number(s, law_rate(f, P));
    s += '\n';
  }
  return s + "EOD\n";
}

std::string law_title(const char* method, const LawFit& f) {
  return "r = a P^n (" + std::string(method) + "): a = " + plain_number(f.a, 4) +
         " mm/s, n = " + plain_number(f.n, 4);
}

}  // namespace

std::string firing_plot_script(const FiringResult& r) {
  const Inputs& in = r.firing.in;
  // The title is stored in Windows-1252 and the script declares UTF-8, hence the conversion.
  std::string s = head(result_path(in, "_taxa.png"), utf8_from_1252(trimmed(in.titulo)));
  s += axes({&r.cstar.steady_P}, {&r.cstar.steady_r}, {&r.cstar.fit});
  s += points_block("pontos", r.cstar.steady_P, r.cstar.steady_r);
  s += law_block("lei", r.cstar.fit);
  s += "plot $pontos using 1:2 with points pt 7 ps 0.5 title 'pontos est\xC3\xA1veis', \\\n";
  s += "     $lei using 1:2 with lines lw 2 title '" + law_title("c*", r.cstar.fit) + "'\n";
  // Unsetting the output makes gnuplot close the image, so the PNG is complete when the script
  // ends.
  return s + "set out\n";
}

std::string combined_plot_script(const std::vector<NamedFiring>& firings, const CombinedLaw& law,
                                 const std::string& folder) {
  std::string s = head(path_in(folder, "taxa.png"),
                       "Lei de queima de " + std::to_string(firings.size()) + " ensaios");
  std::vector<const std::vector<double>*> pressures, rates;
  std::vector<double> Pmed, rmed;
  for (const NamedFiring& f : firings) {
    pressures.push_back(&f.result->cstar.steady_P);
    rates.push_back(&f.result->cstar.steady_r);
    Pmed.push_back(f.result->average.Pmed);
    rmed.push_back(f.result->average.rmed);
  }
  // axes takes pointers, so both vectors must live until it has run; the averages are included so
  // that their markers fall inside the ranges.
  pressures.push_back(&Pmed);
  rates.push_back(&rmed);
  s += axes(pressures, rates, {&law.pooled, &law.average});
  std::string averages = "$medias << EOD\n";
  for (std::size_t j = 0; j < firings.size(); ++j) {
    const FiringResult& r = *firings[j].result;
    s += points_block("ensaio" + std::to_string(j + 1), r.cstar.steady_P, r.cstar.steady_r);
    // Collected apart because a data block cannot be opened inside another: $medias is appended
    // once the firings' blocks are closed.
    add_point(averages, r.average.Pmed, r.average.rmed);
  }
  s += averages + "EOD\n";
  s += law_block("lei_cstar", law.pooled);
  s += law_block("lei_media", law.average);
  for (std::size_t j = 0; j < firings.size(); ++j) {
    // One plot command covers the curves: the first firing opens it and the others continue it
    // through the trailing backslashes. $ensaio1 is the first entry of firings, the numbering used
    // when its block was written.
    s += j == 0 ? "plot " : "     ";
    s += "$ensaio" + std::to_string(j + 1) + " using 1:2 with points pt 7 ps 0.5 title '" +
         gnuplot_quoted(firings[j].folder) + "', \\\n";
  }
  s += "     $medias using 1:2 with points pt 5 ps 2 title 'Pmed, rmed de cada ensaio', \\\n";
  s +=
      "     $lei_cstar using 1:2 with lines lw 2 title '" + law_title("c*", law.pooled) + "', \\\n";
  s += "     $lei_media using 1:2 with lines lw 2 dt 2 title '" +
       law_title(
           "m\xC3\xA9"
           "dia",
           law.average) +
       "'\n";
  return s + "set out\n";
}

std::string draw_firing_plot(const FiringResult& r, const PlotterOptions& plotter) {
  const std::string script = std::string(kScriptFolder) + kFiringScript;
  // The callback starts the plotter on drawn, the path draw_hidden passes in, rather than on
  // script itself.
  return draw_hidden(script, firing_plot_script(r), result_path(r.firing.in, "_taxa.png"),
                     [&](const std::string& drawn) {
                       return run_command(".\\gnuplot\\GNUPLOT.exe " + drawn, plotter);
                     });
}

std::string draw_combined_plot(const std::vector<NamedFiring>& firings, const CombinedLaw& law,
                               const std::string& folder, const PlotterOptions& plotter) {
  const std::string script = path_in(folder, "taxa.gnu");
  // The folder may hold blanks: the script is handed over as one argument.
  const std::string program = plotter.program.empty() ? "gnuplot" : plotter.program;
  return draw_hidden(script, combined_plot_script(firings, law, folder),
                     path_in(folder, "taxa.png"), [&](const std::string& drawn) {
                       return start_process({program, drawn}, plotter.time_limit);
                     });
}

}  // namespace korvel
