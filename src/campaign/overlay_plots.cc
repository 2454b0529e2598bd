#include "campaign/overlay_plots.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

// The curves of the firings, read from their folders side by side.
std::vector<Curve> curves_of(const std::vector<const FolderResult*>& shown) {
  std::vector<Curve> curves(shown.size());
  const std::size_t parts = std::min<std::size_t>(
      shown.size(), static_cast<std::size_t>(std::max<int64_t>(usable_cores(), 1)));
  run_in_parts(parts, [&](std::size_t part) {
    for (std::size_t k = part; k < shown.size(); k += parts) {
      try {
        curves[k].whole = whole_curve(shown[k]->folder.path, *shown[k]->firing);
      } catch (const std::bad_alloc&) {
        curves[k].whole.reset();  // drawn from its thinned curve
      }
    }
  });
  for (std::size_t k = 0; k < shown.size(); ++k) {
    curves[k].points = curves[k].whole ? &*curves[k].whole : &shown[k]->firing->curve;
  }
  return curves;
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

// The rows of firing k's curve that hold the extremes overlay j draws of it.
std::vector<int64_t> extremes_drawn(const std::vector<CurvePoint>& c,
                                    const std::vector<std::size_t>& points) {
  return extreme_rows(
      static_cast<int64_t>(c.size()), [&c](int64_t i) { return c[static_cast<std::size_t>(i)][0]; },
      points.size(),
      [&c, &points](std::size_t y, int64_t i) {
        return c[static_cast<std::size_t>(i)][points[y]];
      });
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

// The commands that draw overlay j into its image in folder, each curve k from source(k) (its
// data block where none is given).
std::string image_commands(const std::vector<const FolderResult*>& shown, const std::string& folder,
                           std::size_t j,
                           const std::function<std::string(std::size_t)>& source = {}) {
  const Overlay& o = kOverlays[j];
  auto from = [&source](std::size_t k) {
    return source ? source(k) : "$curva" + std::to_string(k + 1);
  };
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
  const Rows all(curves.size());
  std::string s = data_blocks(lines_of(curves, all), all);
  for (std::size_t j = 0; j < kAllOverlays; ++j) s += image_commands(shown, folder, j);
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
// place, the rows of each firing's curve its script holds, and what became of its plotter.
struct Drawing {
  std::string script, drawn, image;
  Rows rows;
  std::optional<ProcessResult> result;  // set by a first draw that ended the image's plot
};

// The file the drawing reads curve k from.
std::string binary_curve(const Drawing& d, std::size_t k) {
  return d.script + "." + std::to_string(k + 1) + ".bin";
}

// The rows of each curve that draw image j as the whole curves draw it (see plots/reduce_table.h):
// the plotter draws, in the hidden folder, the rows holding each curve's extremes, which give the
// same ranges, and prints its plot area, whose pixel columns then give the rows. Where that
// fails the curves stay whole; a plotter that could not start or ran out of time ends the
// image's plot there.
void reduce_curves(Drawing& d, std::size_t j, const std::vector<const FolderResult*>& shown,
                   const std::vector<Curve>& curves, const std::string& staging,
                   const std::string& program, const PlotterOptions& plotter) {
  const std::string probe = d.script + ".area.gnu";
  const std::string area_file = d.script + ".area.txt";
  Rows extremes(curves.size());
  for (std::size_t k = 0; k < curves.size(); ++k)
    extremes[k] = extremes_drawn(*curves[k].points, drawn_points(*shown[k], j));
  {
    Output out = Output::file_in_place(probe);
    out.write_block(data_blocks(lines_of(curves, extremes), extremes));
    out.write_block(image_commands(shown, staging, j));
    out.write_block(plot_area_commands(gnuplot_quoted(area_file)));
    out.close();
  }
  const ProcessResult r = start_process({program, probe}, plotter.time_limit);
  if (!r.started || r.timed_out) {
    d.result = r;
    return;
  }
  std::ifstream in(fs_path(area_file), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::optional<PlotArea> area = read_plot_area(text);
  std::error_code ec;
  fs::remove(fs_path(d.drawn), ec);
  if (r.exit_code != 0 || !area) return;
  for (std::size_t k = 0; k < curves.size(); ++k)
    d.rows[k] = rows_drawn(*curves[k].points, drawn_points(*shown[k], j), *area);
}

}  // namespace

// The script the user keeps draws both images; korvel draws each on its own, side by side, from
// a script of its own in a hidden folder beside them, .campanha_graficos.gnu.desenho/, that
// names the image there; the image takes its name only when whole, so a plot that fails or is
// interrupted leaves the image of an earlier campaign as it was. The folder goes at the end.
// Where it cannot be made, the kept script draws the images in place from the firings' thinned
// curves.
//
// The curves are the whole ones where the firings' series files hold them. Where they have rows
// enough to make a second plotter start worth it (reduction_threshold()), each image's script
// holds, of each curve, the rows that draw the same pixels, and the kept script the rows of
// either image. The curves are read and the rows found on a thread of their own, from the
// object's making on.
struct OverlayPlots::State {
  std::string folder, script, program, staging;
  PlotterOptions plotter;
  std::vector<const FolderResult*> shown;
  std::vector<HiddenPath> notes;
  bool made = false;
  // Made by the preparation.
  std::vector<Curve> curves;
  std::vector<Drawing> drawings;
  std::exception_ptr failure;
  std::jthread preparing;  // joined first

  void prepare();
  void draw();
  void remove_staging() {
    std::error_code ec;
    fs::remove_all(fs_path(staging), ec);
  }
};

void OverlayPlots::State::prepare() {
  curves = curves_of(shown);
  int64_t rows = 0;
  for (const Curve& c : curves) rows += static_cast<int64_t>(c.points->size());
  const bool reduced = rows >= reduction_threshold();
  drawings.resize(kAllOverlays);
  for (std::size_t j = 0; j < kAllOverlays; ++j) {
    Drawing& d = drawings[j];
    d.script = output_path(staging, std::string(kOverlays[j].image) + ".gnu");
    d.drawn = output_path(staging, kOverlays[j].image);
    d.image = output_path(folder, kOverlays[j].image);
    d.rows.resize(curves.size());
    notes.emplace_back(d.drawn, HiddenPath::Kind::file);
    notes.back().made();  // the plotter makes it
    // Written in place: the folder itself is hidden, and goes whatever it holds.
    for (const char* file : {"", ".area.gnu", ".area.txt"}) {
      notes.emplace_back(d.script + file, HiddenPath::Kind::file);
      notes.back().made();
    }
    for (std::size_t k = 0; k < curves.size(); ++k) {
      notes.emplace_back(binary_curve(d, k), HiddenPath::Kind::file);
      notes.back().made();
    }
  }
  if (!reduced) return;
  std::vector<std::jthread> side_by_side(kAllOverlays);
  for (std::size_t j = 0; j < kAllOverlays; ++j) {
    auto job = [this, j] {
      Drawing& d = drawings[j];
      try {
        reduce_curves(d, j, shown, curves, staging, program, plotter);
      } catch (...) {  // a probe that cannot be written, say: the curves stay whole
        d.rows.assign(curves.size(), std::nullopt);
        d.result.reset();
      }
    };
    if (!start_thread(side_by_side[j], job)) job();
  }
}

void OverlayPlots::State::draw() {
  Rows kept = drawings[0].rows;
  for (std::size_t j = 1; j < kAllOverlays; ++j) {
    for (std::size_t k = 0; k < curves.size(); ++k)
      kept[k] = union_of(kept[k], drawings[j].rows[k]);
  }
  // Each image's script written and drawn on a thread of its own, the kept script meanwhile.
  std::vector<std::exception_ptr> failures(kAllOverlays);
  {
    std::vector<std::jthread> side_by_side(kAllOverlays);
    for (std::size_t j = 0; j < kAllOverlays; ++j) {
      Drawing& d = drawings[j];
      if (d.result) continue;
      auto job = [this, &d, &failures, j] {
        try {
          // The plotter reads the curves' rows from files of their doubles as they stand in
          // memory (this machine's own), which it reads far quicker than their text.
          for (std::size_t k = 0; k < curves.size(); ++k) {
            if (!write_noted_file(binary_curve(d, k), curve_bytes(curves[k], d.rows[k])))
              throw write_error(binary_curve(d, k), errno);
          }
          Output out = Output::file_in_place(d.script);
          out.write_block("set encoding utf8\n");
          out.write_block(image_commands(shown, staging, j, [&d](std::size_t k) {
            return "'" + gnuplot_quoted(binary_curve(d, k)) + "' binary format='" +
                   std::string(kBinaryPoint) + "'";
          }));
          out.close();
          d.result = start_process({program, d.script}, plotter.time_limit);
        } catch (...) {
          failures[j] = std::current_exception();
        }
      };
      if (!start_thread(side_by_side[j], job)) job();
    }
    const std::vector<CurveLines> lines = lines_of(curves, kept);
    Output out = Output::file(script);
    out.write_block(data_blocks(lines, kept));
    for (std::size_t j = 0; j < kAllOverlays; ++j)
      out.write_block(image_commands(shown, folder, j));
    out.close();
  }
  for (const std::exception_ptr& thrown : failures)
    if (thrown) std::rethrow_exception(thrown);
  std::string why;
  for (const Drawing& d : drawings) {
    std::string fault = fault_of(*d.result, d.drawn);
    if (fault.empty()) {
      const int error = move_into_place(d.drawn, d.image);
      if (error != 0) fault = d.image + ": " + write_cause(error);
    }
    if (why.empty()) why = fault;
  }
  remove_staging();
  warn_overlay(why);
}

OverlayPlots::OverlayPlots(const std::vector<FolderResult>& results, const std::string& folder,
                           const PlotterOptions& plotter)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.folder = folder;
  s.script = output_path(folder, "campanha_graficos.gnu");
  s.program = plotter.program.empty() ? "gnuplot" : plotter.program;
  s.plotter = plotter;
  s.staging = hidden_path(s.script, ".desenho");
  s.shown = shown_of(results);
  s.remove_staging();  // left by a campaign that was killed outright
  s.made = make_hidden_folder(s.staging, s.notes);
  if (!s.made) return;
  auto job = [&s] {
    try {
      s.prepare();
    } catch (...) {
      s.failure = std::current_exception();
    }
  };
  if (!start_thread(s.preparing, job)) job();
}

OverlayPlots::~OverlayPlots() {
  if (!state_) return;
  if (state_->preparing.joinable()) state_->preparing.join();
  if (state_->made) state_->remove_staging();
}

void OverlayPlots::write() {
  State& s = *state_;
  if (s.preparing.joinable()) s.preparing.join();
  if (!s.made) {
    std::vector<Curve> thinned(s.shown.size());
    for (std::size_t k = 0; k < s.shown.size(); ++k) thinned[k].points = &s.shown[k]->firing->curve;
    Output out = Output::file(s.script);
    const Rows all(s.shown.size());
    out.write_block(data_blocks(lines_of(thinned, all), all));
    for (std::size_t j = 0; j < kAllOverlays; ++j)
      out.write_block(image_commands(s.shown, s.folder, j));
    out.close();
    warn_overlay(fault_of(start_process({s.program, s.script}, s.plotter.time_limit), ""));
    return;
  }
  if (s.failure) std::rethrow_exception(s.failure);
  s.draw();
}

void write_overlay_plots(const std::vector<FolderResult>& results, const std::string& folder,
                         const PlotterOptions& plotter) {
  OverlayPlots overlays(results, folder, plotter);
  overlays.write();
}

}  // namespace korvel
