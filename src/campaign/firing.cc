/*
 * Reduces a complete run to the figures, certification values and thinned curve that a campaign
 * compares, and carries them between processes as lines of text. firing_of fills a Firing, encode
 * writes it as a head of fixed length followed by one line per curve point, and decode walks the
 * same order back. A line is known only by its position, so encode and decode must change
 * together. The texts travel as hex, so that a line break inside one cannot be taken for the end
 * of its line.
 */
#include "campaign/firing.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/certification.h"
#include "core/constants.h"
#include "core/trimmed.h"
#include "reports/series_csv.h"
#include "text/csv.h"

namespace korvel {

// clang-format off
const std::array<FigureName, kFigureCount> kFigureNames = {{
    {"It", "N.s"}, {"Itc", "N.s"}, {"tq", "s"}, {"tq5", "s"}, {"Fmed", "N"}, {"Fmed5", "N"},
    {"Fmax", "N"}, {"Isp", "s"}, {"Pmax", "bar"},
    {"Pmax_m", "bar"}, {"c*_m", "m/s"}, {"Cf_m", ""}}};
// clang-format on

Firing firing_of(const Run& run) {
  Firing f;
  f.caso = std::string(trimmed(run.in.caso));
  f.classe = std::string(trimmed(run.cls.classe));
  f.designation = designation(run.cert);
  f.value[kIt] = run.imp.It;
  f.value[kItc] = run.cert.It_total;
  f.value[kTq] = run.ch.tq;
  f.value[kTq5] = run.cert.tb;
  f.value[kFmed] = run.ch.Fmed;
  f.value[kFmed5] = run.cert.Favg;
  f.value[kFmax] = run.win.Fmax;
  f.value[kIsp] = run.ch.c / kGo;
  f.value[kPmax] = run.sum.pmax;
  if (run.eff.present) {
    f.efficiency = {run.eff.cstar_ideal, run.eff.eta_cstar, run.eff.eta_Cf, run.eff.eta_Isp,
                    std::nullopt};
    if (run.eff.has_U) f.efficiency[4] = run.eff.U_eta_Isp;
  }
  if (run.unc.present) {  // a partial U is none: its cell stays empty
    if (!run.unc.Itc.partial()) f.U_Itc = run.unc.Itc.U;
    if (run.unc.has_Is && !run.unc.Is.partial()) f.U_Is = run.unc.Is.U;
  }
  if (run.cert.ejection) f.delay = run.cert.delay;
  f.delays = run.motor.delays;
  if (run.sea.present) {
    f.p_site = run.sea.p_site;
    f.Itc_sea = run.sea.It_total;
    f.Fmed5_sea = run.sea.Favg;
  }
  const bool measured = run.pc.present;
  if (measured) {
    f.value[kPmaxM] = run.mp.Pmax_m / kPascalsPerBar;
    f.value[kCstarM] = run.mp.cstar_m;
    f.value[kCfM] = run.mp.Cf_m;
  }
  // The certification counts time from 0 at sample 1; the series file from the table's origin.
  const int32_t i = run.win.i_ti;
  const double t_i = i >= 1 && i <= run.rec.nc ? run.s.t(i) - run.in.ti : 0;
  // t_i less the i - 1 steps before it is the time of sample 1, to which the certification's rise
  // time is added. With i = 101, dt = 0.001 and t_i = 0.02, sample 1 lies at -0.08, and a t_rise
  // of 0.105 gives t5 = 0.025.
  f.t5 = t_i - static_cast<double>(i - 1) * run.rec.dt + run.cert.t_rise;
  const std::string path = series_csv_path(run.in);  // "./resultados/..."
  // Drops the "./" by count, so that the path can be joined to the firing's folder; a path without
  // that prefix would lose its first two characters.
  f.series_csv = path.substr(2);
  // Both ends of the window count; a window that ends before it starts gives no rows and an empty
  // curve.
  const int32_t rows = run.win.i_tf >= i ? run.win.i_tf - i + 1 : 0;
  const int32_t step = curve_step(rows);
  // The time is grouped as (t - ti) - t5 because whole_curve subtracts t5 from the time read in
  // the series file and compares bit for bit; another grouping could differ in the last bit.
  auto add = [&](int32_t j) {
    const double Pm = measured ? run.pc.Pm(j) / kPascalsPerBar : NAN;
    f.curve.push_back(
        {run.s.t(j) - run.in.ti - f.t5, run.s.F(j), run.s.P0(j) / kPascalsPerBar, Pm});
  };
  for (int32_t k = 0; k < rows; k += step) add(i + k);
  // Adds the last sample when the steps miss it. 2501 rows have a step of 3 and stop at k = 2499,
  // so row 2500 is added; 2500 rows end on k = 2499 by themselves, and nothing is added twice.
  if (rows > 0 && (rows - 1) % step != 0) add(i + rows - 1);
  return f;
}

namespace {

std::string hex(std::string_view text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Through unsigned char, since an accented Windows-1252 letter is negative where char is
    // signed and would index before the digits. Byte 0xE7 gives "e7".
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::optional<std::string> unhex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t k = 0; k < text.size(); k += 2) {
    unsigned v = 0;
    const auto r = std::from_chars(text.data() + k, text.data() + k + 2, v, 16);
    // The end pointer is checked too: for a pair such as "4g" from_chars succeeds after one digit.
    if (r.ec != std::errc() || r.ptr != text.data() + k + 2) return std::nullopt;
    out += static_cast<char>(v);
  }
  return out;
}

// The whole text must be one number: an empty text, "1.5x" or a leading blank gives nullopt. So
// does "-", which is why decode looks for that mark before calling this.
std::optional<double> number(std::string_view text) {
  if (text == "nan") return NAN;
  double x = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return x;
}

}  // namespace

// Lines: caso, classe, designation, series_csv, delays (hex), t5, one per figure, U_Itc, U_Is,
// delay, p_site, Itc_sea and Fmed5_sea ("-" when absent), the five of the efficiencies (the same),
// then one per point of the curve.
std::string encode(const Firing& f) {
  std::string out;
  // The order is that of texts in decode. An empty text still writes its line, so the lines after
  // it keep their positions.
  for (const std::string* s : {&f.caso, &f.classe, &f.designation, &f.series_csv, &f.delays})
    out += hex(*s) + "\n";
  out += csv_number(f.t5) + "\n";
  for (const std::optional<double>& v : f.value) out += (v ? csv_number(*v) : "-") + "\n";
  for (const std::optional<double>* v :
       {&f.U_Itc, &f.U_Is, &f.delay, &f.p_site, &f.Itc_sea, &f.Fmed5_sea})
    out += (*v ? csv_number(**v) : "-") + "\n";
  for (const std::optional<double>& v : f.efficiency) out += (v ? csv_number(*v) : "-") + "\n";
  for (const std::array<double, 4>& p : f.curve) {
    out += csv_number(p[0]);
    for (std::size_t k = 1; k < p.size(); ++k) out += " " + csv_number(p[k]);
    out += "\n";
  }
  return out;
}

std::optional<Firing> decode(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A last line without its line feed is refused, since a number cut short, "12" from "12.5",
    // would still parse.
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  constexpr std::size_t kTexts = 5;
  constexpr std::size_t kOptional = 6;
  constexpr std::size_t kHead = kTexts + 1 + kFigureCount + kOptional;  // before the efficiencies
  constexpr std::size_t kEfficiencies = kHead;  // the first of the efficiencies
  constexpr std::size_t kLines = kHead + 5;     // the lines before the curve
  if (lines.size() < kLines) return std::nullopt;
  Firing f;
  std::string* texts[] = {&f.caso, &f.classe, &f.designation, &f.series_csv, &f.delays};
  for (std::size_t k = 0; k < kTexts; ++k) {
    const std::optional<std::string> s = unhex(lines[k]);
    if (!s) return std::nullopt;
    *texts[k] = *s;
  }
  const std::optional<double> t5 = number(lines[kTexts]);
  if (!t5) return std::nullopt;
  f.t5 = *t5;
  for (std::size_t k = 0; k < kFigureCount; ++k) {
    const std::string_view line = lines[kTexts + 1 + k];
    // Only "-" leaves the figure empty; any other text that is not a number fails the whole
    // decode, so a damaged line does not pass for an absent figure.
    if (line == "-") continue;
    f.value[k] = number(line);
    if (!f.value[k]) return std::nullopt;
  }
  // Holds the delay, the site's pressure and the sea-level values besides the two uncertainties,
  // in the order encode writes them.
  std::optional<double>* uncertainties[] = {&f.U_Itc,  &f.U_Is,    &f.delay,
                                            &f.p_site, &f.Itc_sea, &f.Fmed5_sea};
  for (std::size_t k = 0; k < kOptional; ++k) {
    const std::string_view line = lines[kTexts + 1 + kFigureCount + k];
    if (line == "-") continue;
    *uncertainties[k] = number(line);
    if (!*uncertainties[k]) return std::nullopt;
  }
  for (std::size_t k = 0; k < f.efficiency.size(); ++k) {
    const std::string_view line = lines[kEfficiencies + k];
    if (line == "-") continue;
    f.efficiency[k] = number(line);
    if (!f.efficiency[k]) return std::nullopt;
  }
  for (std::size_t k = kLines; k < lines.size(); ++k) {
    std::array<double, 4> p{};
    std::string_view rest = lines[k];
    for (double& x : p) {
      const std::size_t blank = rest.find(' ');
      const std::optional<double> v = number(rest.substr(0, blank));
      if (!v) return std::nullopt;
      x = *v;
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
      // Running out of blanks before the fourth number means a short point: "1 2 3" stops here,
      // while "1 2 3 4 5" leaves "5" in rest and is refused after the loop.
      if (blank == std::string_view::npos && &x != &p.back()) return std::nullopt;
    }
    if (!rest.empty()) return std::nullopt;
    f.curve.push_back(p);
  }
  return f;
}

}  // namespace korvel
