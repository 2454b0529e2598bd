#include "campaign/overlay_plots.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "campaign/campaign_report.h"
#include "campaign/overlay_curves.h"
#include "core/errors.h"
#include "core/hidden_files.h"
#include "core/interruption.h"
#include "core/output.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/worker_threads.h"
#include "numeric/correctly_rounded.h"
#include "plots/image_check.h"
#include "plots/pixel_columns.h"
#include "plots/plot_scripts.h"
#include "plots/reduce_table.h"
#include "plots/run_command.h"
#include "text/csv.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

struct Overlay {
  const char* image;
  const char* ylabel;
  const char* title;
  int column;  // of the curves' data blocks
};

// clang-format off
const Overlay kOverlays[] = {
    {"campanha_empuxo.png", "empuxo (N)", "Campanha: empuxo", 2},
    {"campanha_pressao.png", "press\xC3\xA3o de estagna\xC3\xA7\xC3\xA3o (Bar)",
     "Campanha: press\xC3\xA3o de estagna\xC3\xA7\xC3\xA3o reconstru\xC3\xAD" "da", 3},
};
// clang-format on

}  // namespace

namespace {

constexpr std::size_t kAllOverlays = sizeof kOverlays / sizeof kOverlays[0];

// The firings the overlays show: the completed ones, in their order.
std::vector<const FolderResult*> shown_of(const std::vector<FolderResult>& results) {
  std::vector<const FolderResult*> shown;
  for (const FolderResult& r : results) {
    if (r.completed()) shown.push_back(&r);
  }
  return shown;
}

// A firing's curve as the overlays draw it: the whole one where it could be read, its thinned
// one otherwise.
struct Curve {
  std::optional<std::vector<CurvePoint>> whole;
  const std::vector<CurvePoint>* points = nullptr;
};

// The curve of a firing: its whole one where its series holds it, else nothing.
std::optional<std::vector<CurvePoint>> read_whole(const std::string& path, const Firing& f) {
  try {
    return whole_curve(path, f);
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // drawn from its thinned curve
  }
}

// The curves of the firings, read from their folders side by side.
std::vector<Curve> curves_of(const std::vector<const FolderResult*>& shown) {
  std::vector<Curve> curves(shown.size());
  const std::size_t parts = std::min<std::size_t>(
      shown.size(), static_cast<std::size_t>(std::max<int64_t>(usable_cores(), 1)));
  run_in_parts(parts, [&](std::size_t part) {
    for (std::size_t k = part; k < shown.size(); k += parts)
      curves[k].whole = read_whole(shown[k]->folder.path, *shown[k]->firing);
  });
  for (std::size_t k = 0; k < shown.size(); ++k) {
    curves[k].points = curves[k].whole ? &*curves[k].whole : &shown[k]->firing->curve;
  }
  return curves;
}

// The time axis of the overlays, the same for both images: from a whole tick below the curves'
// first time to one above their last, ticks of 1, 2 or 5 times a power of ten, about ten of
// them. Set, not autoscaled, so that the plot area is known before the curves are.
struct TimeAxis {
  double from = 0, to = 1;
};

TimeAxis time_axis(const std::vector<Curve>& curves) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (const Curve& c : curves) {
    for (const CurvePoint& p : *c.points) {
      lo = std::fmin(lo, p[0]);
      hi = std::fmax(hi, p[0]);
    }
  }
  if (!(lo <= hi)) return {};
  const double span = hi > lo ? hi - lo : std::fmax(std::fabs(lo), 1.0);
  const double power = cr_pow(10, std::floor(cr_log10(span / 10)));
  double step = 10 * power;
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= span / 10) {
      step = m * power;
      break;
    }
  }
  TimeAxis a{std::floor(lo / step) * step, std::ceil(hi / step) * step};
  if (!(a.to > a.from)) a.to = a.from + step;
  return a;
}

// The points (1-based columns of the data blocks) overlay j draws of firing k.
std::vector<std::size_t> drawn_points(const FolderResult& r, std::size_t j) {
  std::vector<std::size_t> points{static_cast<std::size_t>(kOverlays[j].column) - 1};
  if (kOverlays[j].column == 3 && r.firing->value[kPmaxM]) points.push_back(3);
  return points;
}

// Per firing, the points of its curve a script holds (ascending); nothing: all of them.
using Rows = std::vector<std::optional<std::vector<int64_t>>>;

// The lines of the data blocks of the curves: of each, the rows given (all of them where none
// are), each formatted once and then taken by every script that holds it, side by side.
struct CurveLines {
  std::optional<std::vector<int64_t>> rows;  // nothing: every row
  std::string text;                          // the lines, one after another
  std::vector<std::size_t> ends;             // where each ends in text
};

std::vector<CurveLines> lines_of(const std::vector<Curve>& curves, const Rows& rows) {
  std::vector<CurveLines> lines(curves.size());
  auto format = [&](std::size_t k) {
    CurveLines& l = lines[k];
    l.rows = rows[k];
    const std::vector<CurvePoint>& c = *curves[k].points;
    const std::size_t n = l.rows ? l.rows->size() : c.size();
    l.ends.reserve(n);
    l.text.reserve(n * 64);
    for (std::size_t j = 0; j < n; ++j) {
      const CurvePoint& p = c[l.rows ? static_cast<std::size_t>((*l.rows)[j]) : j];
      append_csv_number(l.text, p[0]);
      l.text += ' ';
      append_csv_number(l.text, p[1]);
      l.text += ' ';
      append_csv_number(l.text, p[2]);
      l.text += ' ';
      append_csv_number(l.text, p[3]);
      l.text += '\n';
      l.ends.push_back(l.text.size());
    }
  };
  const std::size_t parts = std::min<std::size_t>(
      curves.size(), static_cast<std::size_t>(std::max<int64_t>(usable_cores(), 1)));
  run_in_parts(parts, [&](std::size_t part) {
    for (std::size_t k = part; k < curves.size(); k += parts) format(k);
  });
  return lines;
}

// The encoding and the curves' data blocks, $curva1, $curva2, ..., each holding the rows given
// of its curve (all its lines where none are), which its lines hold.
std::string data_blocks(const std::vector<CurveLines>& lines, const Rows& rows) {
  std::size_t size = 0;
  for (const CurveLines& l : lines) size += l.text.size() + 24;
  std::string s;
  s.reserve(size + 32);
  s += "set encoding utf8\n";
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const CurveLines& l = lines[k];
    s.append("$curva").append(std::to_string(k + 1)).append(" << EOD\n");
    if (!rows[k] || (l.rows && rows[k]->size() == l.rows->size())) {
      s += l.text;
    } else {
      std::size_t at = 0;  // the line of the row, found in l.rows (both ascending)
      for (int64_t r : *rows[k]) {
        if (l.rows) {
          while ((*l.rows)[at] != r) ++at;
        } else {
          at = static_cast<std::size_t>(r);
        }
        const std::size_t from = at == 0 ? 0 : l.ends[at - 1];
        s.append(l.text, from, l.ends[at] - from);
      }
    }
    s += "EOD\n";
  }
  return s;
}

// The rows of the curve that draw in the pixel columns of the area what the whole curve draws;
// a curve narrower than the image is kept whole.
std::optional<std::vector<int64_t>> rows_drawn(const std::vector<CurvePoint>& c,
                                               const std::vector<std::size_t>& points,
                                               const PlotArea& area) {
  if (static_cast<int64_t>(c.size()) < kImageWidth) return std::nullopt;
  return pixel_column_rows(
      static_cast<int64_t>(c.size()),
      [&c, &area](int64_t i) { return pixel_position(area, c[static_cast<std::size_t>(i)][0]); },
      points.size(),
      [&c, &points](std::size_t y, int64_t i) {
        return c[static_cast<std::size_t>(i)][points[y]];
      });
}

// The rows of both sets (ascending); nothing when either is all of them.
std::optional<std::vector<int64_t>> union_of(const std::optional<std::vector<int64_t>>& a,
                                             const std::optional<std::vector<int64_t>>& b) {
  if (!a || !b) return std::nullopt;
  std::vector<int64_t> u;
  std::set_union(a->begin(), a->end(), b->begin(), b->end(), std::back_inserter(u));
  return u;
}

// The commands that lay out overlay j's image in folder, up to its plot: a fixed left and right
// margin (room for tick labels of six characters: thrusts below a meganewton), so that its plot
// area does not depend on the curves, and the time axis.
std::string layout_commands(const std::string& folder, std::size_t j, const TimeAxis& axis) {
  const Overlay& o = kOverlays[j];
  std::string s;
  // Titles, labels and legends print as written: no enhanced-text markup ('_' a subscript).
  s += "set term png nocrop enhanced size 1280, 720\n";
  s.append("set out '").append(gnuplot_quoted(output_path(folder, o.image))).append("'\n");
  s += "set style data lines\n";
  s += "set key left box top noenhanced\n";
  s += "set xlabel 'tempo desde a subida a 5 % do empuxo m\xC3\xA1ximo (s)' noenhanced\n";
  s.append("set ylabel '").append(o.ylabel).append("' noenhanced\n");
  s += "set grid\n";
  s.append("set title '").append(o.title).append("' noenhanced\n");
  s += "set lmargin 12\nset rmargin 3\n";
  s += "set xrange [";
  append_csv_number(s, axis.from);
  s += ':';
  append_csv_number(s, axis.to);
  s += "]\n";
  return s;
}

// The commands that draw overlay j into its image in folder, each curve k from source(k) (its
// data block where none is given).
std::string image_commands(const std::vector<const FolderResult*>& shown, const std::string& folder,
                           std::size_t j, const TimeAxis& axis,
                           const std::function<std::string(std::size_t)>& source = {}) {
  const Overlay& o = kOverlays[j];
  auto from = [&source](std::size_t k) {
    return source ? source(k) : "$curva" + std::to_string(k + 1);
  };
  std::string s = layout_commands(folder, j, axis);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    s.append(k == 0 ? "plot " : ", \\\n     ").append(from(k));
    s.append(" using 1:").append(std::to_string(o.column));
    s.append(" title '").append(gnuplot_quoted(shown[k]->folder.name)).append("'");
  }
  // A measured chamber pressure, where a firing has one, is a curve of its own ("(medida)").
  for (std::size_t k = 0; o.column == 3 && k < shown.size(); ++k) {
    if (!shown[k]->firing->value[kPmaxM]) continue;
    s.append(", \\\n     ").append(from(k)).append(" using 1:4 dt 2");
    std::string title = shown[k]->folder.name;
    title.append(" (medida)");
    s.append(" title '").append(gnuplot_quoted(title)).append("'");
  }
  s += "\nset out\n";
  return s;
}

// What became of one image's plotter; empty when the image was drawn (drawn: where it is, or
// empty when it is not looked at).
std::string fault_of(const ProcessResult& p, const std::string& drawn) {
  if (!p.started) return p.why;
  if (p.timed_out) return "o gnuplot nao terminou no tempo limite e foi encerrado";
  if (p.exit_code != 0) return "o gnuplot terminou com o codigo " + std::to_string(p.exit_code);
  if (drawn.empty()) return "";
  return image_fault(drawn);
}

}  // namespace

std::string overlay_script(const std::vector<FolderResult>& results, const std::string& folder) {
  const std::vector<const FolderResult*> shown = shown_of(results);
  const std::vector<Curve> curves = curves_of(shown);
  const TimeAxis axis = time_axis(curves);
  const Rows all(curves.size());
  std::string s = data_blocks(lines_of(curves, all), all);
  for (std::size_t j = 0; j < kAllOverlays; ++j) s += image_commands(shown, folder, j, axis);
  return s;
}

// The warning of a plotter run that did not draw its image, or "".
void warn_overlay(const std::string& why) {
  if (why.empty()) return;
  std::fflush(stdout);
  std::fprintf(stderr, "AVISO: os graficos da campanha nao foram desenhados (%s)\n", why.c_str());
}

namespace {

// A point of a curve as the plotter reads it from a binary file.
constexpr const char* kBinaryPoint = "%double%double%double%double";
static_assert(sizeof(CurvePoint) == 4 * sizeof(double));

// The doubles of the rows given of the curve (all of them where none are), point after point.
std::string curve_bytes(const Curve& c, const std::optional<std::vector<int64_t>>& rows) {
  const std::vector<CurvePoint>& p = *c.points;
  std::string bytes;
  if (!rows) {
    bytes.assign(reinterpret_cast<const char*>(p.data()), p.size() * sizeof(CurvePoint));
    return bytes;
  }
  bytes.reserve(rows->size() * sizeof(CurvePoint));
  for (int64_t r : *rows) {
    bytes.append(reinterpret_cast<const char*>(&p[static_cast<std::size_t>(r)]),
                 sizeof(CurvePoint));
  }
  return bytes;
}

// One image drawn in the hidden folder: its script there, where the plotter leaves it, its
// place, its plot area as the plotter laid it out, the rows of each firing's curve its script
// holds, and what became of its plotter.
struct Drawing {
  std::string script, drawn, image;
  std::unique_ptr<StartedProcess> probe;  // the draw of the layout alone
  // Where the system has named pipes and the plotter is gnuplot on the PATH: the plotter of the
  // image, started with the probe, which reads its script from the pipe at `script` once it is
  // written (its start then costs nothing after the runs).
  std::unique_ptr<StartedProcess> waiting;
  std::optional<PlotArea> area;  // the columns; the time axis is the script's own
  Rows rows;
  std::optional<ProcessResult> result;  // set by a first draw that ended the image's plot
};

// The file the drawing reads curve k from.
std::string binary_curve(const Drawing& d, std::size_t k) {
  return d.script + "." + std::to_string(k + 1) + ".bin";
}

// The plot area of image j, whose margins and time axis its script sets, from the plotter: a
// draw of nothing but the layout, which prints the area, started here and waited for by
// learned_plot_area.
std::string area_file(const Drawing& d) { return d.script + ".area.txt"; }

void start_area_draw(Drawing& d, std::size_t j, const std::string& staging,
                     const std::string& program) {
  const std::string probe = d.script + ".area.gnu";
  {
    Output out = Output::file_in_place(probe);
    out.write_block(layout_commands(staging, j, {}));
    out.write_block("plot [] [0:1] 0.5 notitle\nset out\n");
    out.write_block(plot_area_commands(gnuplot_quoted(area_file(d))));
    out.close();
  }
  d.probe = std::make_unique<StartedProcess>(std::vector<std::string>{program, probe});
}

// The area the draw printed; nothing where it failed. A plotter that could not start or ran out
// of time ends the image's plot there.
void learned_plot_area(Drawing& d, const PlotterOptions& plotter) {
  if (!d.probe) return;
  const ProcessResult r = d.probe->wait(plotter.time_limit);
  d.probe.reset();
  if (!r.started || r.timed_out) {
    d.result = r;
    return;
  }
  std::ifstream in(fs_path(area_file(d)), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::error_code ec;
  fs::remove(fs_path(d.drawn), ec);
  if (r.exit_code == 0) d.area = read_plot_area(text);
}

// Hands the script to the plotter waiting on the named pipe and waits for it; a plotter that
// never opens the pipe is waited for as it is (within the time limit).
ProcessResult through_pipe(StartedProcess& p, const std::string& pipe, const std::string& text,
                           double time_limit) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const int written = platform::write_fifo(pipe, text);
    if (written != 0 || !p.running()) break;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (!(spent.count() < time_limit)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return p.wait(std::fmax(0, time_limit - spent.count()));
}

// A firing whose run has ended, its whole curve read meanwhile.
struct Reading {
  std::size_t index = 0;
  std::string path;
  Firing firing;  // the run's figures, for the check that the series is its own
  std::optional<std::vector<CurvePoint>> whole;
  bool started = false;
  std::jthread reader;
};

// Reads the curve on a thread of its own.
void start_reading(Reading& r) {
  r.started = true;
  auto job = [&r] { r.whole = read_whole(r.path, r.firing); };
  if (!start_thread(r.reader, job)) job();
}

}  // namespace

// The script the user keeps draws both images; korvel draws each on its own, side by side, from
// a script of its own in a hidden folder beside them, .campanha_graficos.gnu.desenho/, that
// names the image there; the images and the kept script (written there too) take their names
// only when whole, so a plot that fails or is interrupted leaves those of an earlier campaign
// as they were. The folder goes at the end. Where it cannot be made, the kept script draws the
// images in place from the firings' thinned curves.
//
// The images' margins and time axis are set by their scripts, so each image's plot area is
// learned from the plotter while the folders run, from a draw of its layout alone. The curves
// are the whole ones where the firings' series files hold them, each read as its run ends once
// the last folder has started (the folders' runs are forks of this process, which must find no
// other thread of it running), the others when all have ended.
// Where they have rows enough (reduction_threshold()), each image's script holds, of each curve,
// the rows that draw the same pixels, and the kept script the rows of either image. The images
// are drawn while the campaign writes its reports.
struct OverlayPlots::State {
  std::string folder, script, program, staging, kept;
  PlotterOptions plotter;
  std::vector<HiddenPath> notes;
  bool made = false;
  std::vector<Drawing> drawings;
  std::list<Reading> readings;
  // Made by draw().
  std::vector<const FolderResult*> shown;
  std::vector<Curve> curves;
  std::exception_ptr failure;
  std::jthread drawing;

  void draw_hidden();
  void remove_staging() {
    std::error_code ec;
    fs::remove_all(fs_path(staging), ec);
  }
};

void OverlayPlots::State::draw_hidden() {
  const TimeAxis axis = time_axis(curves);
  int64_t all_rows = 0;
  for (const Curve& c : curves) all_rows += static_cast<int64_t>(c.points->size());
  const bool reduced = all_rows >= reduction_threshold();
  std::vector<std::optional<PlotArea>> areas(kAllOverlays);
  for (std::size_t j = 0; j < kAllOverlays; ++j) {
    Drawing& d = drawings[j];
    d.rows.assign(curves.size(), std::nullopt);
    if (!reduced || !d.area) continue;
    areas[j] = d.area;
    areas[j]->x_min = axis.from;
    areas[j]->x_max = axis.to;
  }
  // Each curve reduced for each image, the curves side by side.
  const std::size_t parts = std::min<std::size_t>(
      curves.size(), static_cast<std::size_t>(std::max<int64_t>(usable_cores(), 1)));
  run_in_parts(parts, [&](std::size_t part) {
    for (std::size_t k = part; k < curves.size(); k += parts) {
      for (std::size_t j = 0; j < kAllOverlays; ++j) {
        if (areas[j])
          drawings[j].rows[k] =
              rows_drawn(*curves[k].points, drawn_points(*shown[k], j), *areas[j]);
      }
    }
  });
  Rows kept_rows = drawings[0].rows;
  for (std::size_t j = 1; j < kAllOverlays; ++j) {
    for (std::size_t k = 0; k < curves.size(); ++k)
      kept_rows[k] = union_of(kept_rows[k], drawings[j].rows[k]);
  }
  // Each image's script written and drawn on a thread of its own, the kept script meanwhile.
  std::vector<std::exception_ptr> failures(kAllOverlays);
  {
    std::vector<std::jthread> side_by_side(kAllOverlays);
    for (std::size_t j = 0; j < kAllOverlays; ++j) {
      Drawing& d = drawings[j];
      if (d.result) continue;
      auto job = [this, &d, &failures, &axis, j] {
        try {
          // The plotter reads the curves' rows from files of their doubles as they stand in
          // memory (this machine's own), which it reads far quicker than their text.
          for (std::size_t k = 0; k < curves.size(); ++k) {
            if (!write_noted_file(binary_curve(d, k), curve_bytes(curves[k], d.rows[k])))
              throw write_error(binary_curve(d, k), errno);
          }
          const std::string text =
              "set encoding utf8\n" + image_commands(shown, staging, j, axis, [&d](std::size_t k) {
                return "'" + gnuplot_quoted(binary_curve(d, k)) + "' binary format='" +
                       std::string(kBinaryPoint) + "'";
              });
          if (d.waiting) {
            d.result = through_pipe(*d.waiting, d.script, text, plotter.time_limit);
          } else {
            Output out = Output::file_in_place(d.script);
            out.write_block(text);
            out.close();
            d.result = start_process({program, d.script}, plotter.time_limit);
          }
          std::error_code ec;  // read: the curves' files go now, beside the other image's draw
          for (std::size_t k = 0; k < curves.size(); ++k)
            fs::remove(fs_path(binary_curve(d, k)), ec);
        } catch (...) {
          failures[j] = std::current_exception();
        }
      };
      if (!start_thread(side_by_side[j], job)) job();
    }
    const std::vector<CurveLines> lines = lines_of(curves, kept_rows);
    Output out = Output::file_in_place(kept);
    out.write_block(data_blocks(lines, kept_rows));
    for (std::size_t j = 0; j < kAllOverlays; ++j)
      out.write_block(image_commands(shown, folder, j, axis));
    out.close();
  }
  for (const std::exception_ptr& thrown : failures)
    if (thrown) std::rethrow_exception(thrown);
}

OverlayPlots::OverlayPlots(const std::string& folder, const PlotterOptions& plotter)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.folder = folder;
  s.script = output_path(folder, "campanha_graficos.gnu");
  s.program = plotter.program.empty() ? "gnuplot" : plotter.program;
  s.plotter = plotter;
  s.staging = hidden_path(s.script, ".desenho");
  s.kept = output_path(s.staging, "campanha_graficos.gnu");
  s.remove_staging();  // left by a campaign that was killed outright
  s.made = make_hidden_folder(s.staging, s.notes);
  if (!s.made) return;
  s.drawings.resize(kAllOverlays);
  for (std::size_t j = 0; j < kAllOverlays; ++j) {
    Drawing& d = s.drawings[j];
    d.script = output_path(s.staging, std::string(kOverlays[j].image) + ".gnu");
    d.drawn = output_path(s.staging, kOverlays[j].image);
    d.image = output_path(folder, kOverlays[j].image);
    s.notes.emplace_back(d.drawn, HiddenPath::Kind::file);
    s.notes.back().made();  // the plotter makes it
    // Written in place: the folder itself is hidden, and goes whatever it holds.
    for (const char* file : {"", ".area.gnu", ".area.txt"}) {
      s.notes.emplace_back(d.script + file, HiddenPath::Kind::file);
      s.notes.back().made();
    }
  }
  s.notes.emplace_back(s.kept, HiddenPath::Kind::file);
  s.notes.back().made();
  for (std::size_t j = 0; j < kAllOverlays; ++j) {
    Drawing& d = s.drawings[j];
    try {
      start_area_draw(d, j, s.staging, s.program);
    } catch (const FileError&) {  // a probe that cannot be written: the curves stay whole
      d.probe.reset();
    }
    // gnuplot reads its script once, from its start; another plotter named may read it more
    // than once (a wrapper that looks at it first), and gets a file.
    if (plotter.program.empty() && platform::make_fifo(d.script))
      d.waiting = std::make_unique<StartedProcess>(std::vector<std::string>{s.program, d.script});
  }
}

OverlayPlots::~OverlayPlots() {
  if (!state_) return;
  for (Drawing& d : state_->drawings) {  // ended and waited for
    d.probe.reset();
    d.waiting.reset();
  }
  state_->readings.clear();  // each joined
  if (state_->drawing.joinable()) state_->drawing.join();
  if (state_->made) state_->remove_staging();
}

void OverlayPlots::ended(std::size_t index, const FolderResult& r, bool last_started) {
  State& s = *state_;
  if (!s.made) return;
  if (r.completed()) {
    Reading& reading = s.readings.emplace_back();
    reading.index = index;
    reading.path = r.folder.path;
    reading.firing = *r.firing;
  }
  if (!last_started) return;
  for (Reading& reading : s.readings)
    if (!reading.started) start_reading(reading);
}

void OverlayPlots::draw(const std::vector<FolderResult>& results) {
  State& s = *state_;
  s.shown = shown_of(results);
  if (!s.made) return;
  for (Reading& r : s.readings)
    if (!r.started) start_reading(r);
  for (Drawing& d : s.drawings) learned_plot_area(d, s.plotter);
  for (Reading& r : s.readings)
    if (r.reader.joinable()) r.reader.join();
  s.curves.assign(s.shown.size(), Curve{});
  for (std::size_t k = 0; k < s.shown.size(); ++k) {
    const auto index = static_cast<std::size_t>(s.shown[k] - results.data());
    for (Reading& r : s.readings) {
      if (r.index == index && r.whole) s.curves[k].whole = std::move(r.whole);
    }
    // A firing whose run did not say it had ended is read here.
    if (!s.curves[k].whole && std::none_of(s.readings.begin(), s.readings.end(),
                                           [index](const Reading& r) { return r.index == index; }))
      s.curves[k].whole = read_whole(s.shown[k]->folder.path, *s.shown[k]->firing);
    s.curves[k].points = s.curves[k].whole ? &*s.curves[k].whole : &s.shown[k]->firing->curve;
  }
  for (std::size_t j = 0; j < kAllOverlays; ++j) {
    for (std::size_t k = 0; k < s.curves.size(); ++k) {
      s.notes.emplace_back(binary_curve(s.drawings[j], k), HiddenPath::Kind::file);
      s.notes.back().made();
    }
  }
  auto job = [&s] {
    try {
      s.draw_hidden();
    } catch (...) {
      s.failure = std::current_exception();
    }
  };
  if (!start_thread(s.drawing, job)) job();
}

void OverlayPlots::write() {
  State& s = *state_;
  if (!s.made) {
    std::vector<Curve> thinned(s.shown.size());
    for (std::size_t k = 0; k < s.shown.size(); ++k) thinned[k].points = &s.shown[k]->firing->curve;
    Output out = Output::file(s.script);
    const Rows all(s.shown.size());
    out.write_block(data_blocks(lines_of(thinned, all), all));
    const TimeAxis axis = time_axis(thinned);
    for (std::size_t j = 0; j < kAllOverlays; ++j)
      out.write_block(image_commands(s.shown, s.folder, j, axis));
    out.close();
    warn_overlay(fault_of(start_process({s.program, s.script}, s.plotter.time_limit), ""));
    return;
  }
  if (s.drawing.joinable()) s.drawing.join();
  if (s.failure) std::rethrow_exception(s.failure);
  if (const int error = move_into_place(s.kept, s.script); error != 0)
    throw write_error(s.script, error);
  std::string why;
  for (const Drawing& d : s.drawings) {
    std::string fault = d.result ? fault_of(*d.result, d.drawn) : "o gnuplot nao foi iniciado";
    if (fault.empty()) {
      const int error = move_into_place(d.drawn, d.image);
      if (error != 0) fault = d.image + ": " + write_cause(error);
    }
    if (why.empty()) why = fault;
  }
  s.remove_staging();
  warn_overlay(why);
}

void write_overlay_plots(const std::vector<FolderResult>& results, const std::string& folder,
                         const PlotterOptions& plotter) {
  OverlayPlots overlays(folder, plotter);
  for (std::size_t k = 0; k < results.size(); ++k) overlays.ended(k, results[k], true);
  overlays.draw(results);
  overlays.write();
}

}  // namespace korvel
