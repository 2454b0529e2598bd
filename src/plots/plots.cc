#include "plots/plots.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "core/hidden_files.h"
#include "core/interruption.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/process_slots.h"
#include "core/trimmed.h"
#include "core/worker_threads.h"
#include "plots/image_check.h"
#include "plots/plot_scripts.h"
#include "plots/reduce_table.h"
#include "text/layout.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

// A warning line on standard error and in the run log (one line however long, flushed at once).
void warn(Output& log, const std::string& text) {
  static const Layout line("(1X,A)");
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", text.c_str());
  write_record(log, line, {text});
  log.flush();
}

// Why the plotter did not draw its image; empty when the image is there.
std::string plot_fault(const ProcessResult& r, const std::string& image, double time_limit) {
  if (r.timed_out) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", time_limit);
    return std::string("o gnuplot nao terminou em ") + seconds + " s e foi encerrado";
  }
  if (r.exit_code == -1) return r.why;
  if (r.exit_code != 0) return "o gnuplot terminou com o codigo " + std::to_string(r.exit_code);
  return image_fault(image);
}

// The hidden folder a plot is drawn in, ./resultados/.<image name>.desenho/, laid out as the
// working folder is for the script: gnu/<script> and resultados/<caso>_saida_B.txt, links to
// (or, where links fail, copies of) the real ones. Run there, the plotter writes the image into
// the folder's resultados/, from where it takes its real name only when whole; an interrupted
// or failed plot leaves the earlier image as it was. Where the folder cannot be made, or the
// case name holds a folder (so that the table lies elsewhere), the plot is drawn in the working
// folder itself. The folder goes with the object, whatever is in it.
class Staging {
 public:
  Staging(const Inputs& in, int k, const std::string& image) {
    const std::string table = result_path(in, "_saida_B.txt");
    if (trimmed(in.caso).find_first_of("/\\") != std::string_view::npos) return;
    folder_ = fs_path(hidden_path(image, ".desenho"));
    std::error_code ec;
    fs::remove_all(folder_, ec);  // left by a run that was killed outright
    if (!make_folder(folder_) || !make_folder(folder_ / "gnu") ||
        !make_folder(folder_ / "resultados")) {
      return;
    }
    const std::string script = plot_script_path(k);
    link_or_copy(fs_path(script), folder_ / fs_path(script));
    link_or_copy(fs_path(table), folder_ / fs_path(table));
    drawn_ = path_name((folder_ / fs_path(image)).lexically_normal());
    notes_.emplace_back(drawn_, HiddenPath::Kind::file);
    notes_.back().made();  // the plotter makes it
    ready_ = true;
  }
  ~Staging() {
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  bool ready() const { return ready_; }
  // The folder the plotter is started in, whole (CreateProcess takes no relative one).
  std::string folder() const {
    std::error_code ec;
    const fs::path whole = fs::absolute(folder_, ec);
    return path_name(ec ? folder_ : whole);
  }
  // Where the plotter leaves the image.
  const std::string& drawn() const { return drawn_; }
  // The path in the folder of a path of the working folder.
  std::string staged(const std::string& path) const {
    return path_name((folder_ / fs_path(path)).lexically_normal());
  }
  // Makes a file in the folder (make(path) makes it), noted for an interrupted run.
  template <class Make>
  auto make_file(const std::string& path, Make make) {
    notes_.emplace_back(path, HiddenPath::Kind::file);
    const auto made = make(path);
    notes_.back().made();
    return made;
  }
  // The folder's table is the working folder's one again.
  void restore(const std::string& table) {
    std::error_code ec;
    fs::remove(fs_path(staged(table)), ec);
    link_or_copy(fs_path(table), fs_path(staged(table)));
  }

 private:
  bool make_folder(const fs::path& p) { return make_hidden_folder(path_name(p), notes_); }
  void link_or_copy(const fs::path& from, const fs::path& to) {
    place_hidden_copy(path_name(from), path_name(to.lexically_normal()), notes_);
  }

  fs::path folder_;
  std::string drawn_;
  bool ready_ = false;
  std::vector<HiddenPath> notes_;
};

// One plot: its image and what became of its plotter.
struct Plot {
  int k = 0;
  std::string image;    // ./resultados/<stem><suffix>
  bool started = true;  // false: no plotter could be started, and why says why
  std::string why;      // why the plotter could not be started
  std::string fault;    // why the image was not drawn; empty: it was
  std::exception_ptr failure;
};

// The table for the plots that draw it reduced, read on a thread of its own while the plots
// make their folders: only where it has rows enough, and where the plots are drawn in folders
// of their own.
class TableForPlots {
 public:
  TableForPlots(const Run& run, const PlotterOptions& plotter) : run_(run) {
    const int64_t rows = int64_t{run.win.i_tf} - run.win.i_ti;
    if (rows < reduction_threshold() || plotter_found_from_working_folder(plotter) ||
        trimmed(run.in.caso).find_first_of("/\\") != std::string_view::npos) {
      ready_.count_down();
      return;
    }
    auto read = [this, rows] { read_table(rows); };
    if (!start_thread(reader_, read)) read();
  }
  TableForPlots(const TableForPlots&) = delete;
  TableForPlots& operator=(const TableForPlots&) = delete;

  // The table where script k draws it reduced (it draws curves, each of them reducible), or
  // nullptr; waits for the table.
  const PlotTable* for_plot(int k) const {
    if (k > kLastPlot) return nullptr;
    ready_.wait();
    const std::vector<int> curves = plot_columns(k, run_.in);
    const bool reduced = table_ && !curves.empty() && std::ranges::all_of(curves, [this](int c) {
                           return table_->reducible(c);
                         });
    return reduced ? &*table_ : nullptr;
  }

 private:
  void read_table(int64_t rows) {
    std::vector<int> columns;
    for (int k = kFirstPlot; k <= kLastPlot; ++k) {
      for (int c : plot_columns(k, run_.in)) columns.push_back(c);
    }
    try {
      table_ = PlotTable::read(result_path(run_.in, "_saida_B.txt"), rows, columns);
    } catch (...) {
      table_.reset();  // out of memory, say: the plots read the whole table
    }
    ready_.count_down();  // whatever came of it: the plots wait for it
  }

  const Run& run_;
  std::optional<PlotTable> table_;
  std::latch ready_{1};
  std::jthread reader_;  // joined first
};

// Where the plot's table is reduced (see plots/reduce_table.h): the folder's table holds the
// rows of each curve's extremes, the plotter draws them and prints its plot area, and the
// folder's table then holds the rows of that area's pixel columns. Gives back what became of
// that first plotter run when the plot ends there (no plotter started, or it ran out of time);
// after any other failure the folder's table is the whole one again.
std::optional<ProcessResult> reduce_table(Staging& staging, const PlotTable& table, int k,
                                          const Inputs& in, const PlotterOptions& plotter) {
  const std::vector<int> curves = plot_columns(k, in);
  const std::string whole = result_path(in, "_saida_B.txt");
  const std::string here = staging.staged(whole);
  // The folder's table is noted already, as the link to the working folder's table it was.
  auto write = [&table, &here](const std::vector<int64_t>& rows) {
    std::error_code ec;
    fs::remove(fs_path(here), ec);  // never written through the link
    return table.write_rows(here, rows);
  };
  const std::string area_file = staging.staged("./korvel_area.txt");
  const std::string probe = "./gnu/korvel_area.gnu";
  const bool ready = write(table.extreme_rows(curves)) &&
                     staging.make_file(staging.staged(probe), [](const std::string& p) {
                       return write_noted_file(p, plot_area_commands("./korvel_area.txt"));
                     });
  if (ready) {
    const ProcessResult r = staging.make_file(area_file, [&](const std::string&) {
      return run_command(plotter_command(k) + " " + probe, plotter, staging.folder());
    });
    if (!r.started || r.timed_out) return r;
    std::ifstream in_area(fs_path(area_file), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in_area)), {});
    const std::optional<PlotArea> area = read_plot_area(text);
    std::error_code ec;
    fs::remove(fs_path(staging.drawn()), ec);
    if (r.exit_code == 0 && area && write(table.reduced_rows(curves, *area))) return std::nullopt;
  }
  staging.restore(whole);
  return std::nullopt;
}

void draw(Plot& plot, const Inputs& in, const PlotterOptions& plotter,
          const TableForPlots& tables) {
  const bool staged = !plotter_found_from_working_folder(plotter);
  std::optional<Staging> staging;
  if (staged) staging.emplace(in, plot.k, plot.image);
  const bool ready = staging && staging->ready();
  std::optional<ProcessResult> probe;
  const PlotTable* table = ready ? tables.for_plot(plot.k) : nullptr;
  if (table != nullptr) {
    try {
      probe = reduce_table(*staging, *table, plot.k, in, plotter);
    } catch (const std::bad_alloc&) {
      staging->restore(result_path(in, "_saida_B.txt"));  // drawn from the whole table
    }
  }
  const ProcessResult r = probe ? *probe
                                : run_command(plotter_command(plot.k), plotter,
                                              ready ? staging->folder() : std::string());
  if (!r.started) {
    plot.started = false;
    plot.why = r.why;
    return;
  }
  plot.fault = plot_fault(r, ready ? staging->drawn() : plot.image, plotter.time_limit);
  if (plot.fault.empty() && ready) {
    const int error = move_into_place(staging->drawn(), plot.image);
    if (error != 0) plot.fault = "a imagem nao pode ser posta no lugar: " + write_cause(error);
  }
}

}  // namespace

void write_plots(const Run& run, Output& log, const PlotterOptions& plotter) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu");
  // clang-format on
  std::vector<int> numbers;
  for (int k = kFirstPlot; k <= kLastPlot; ++k) numbers.push_back(k);
  // With the measured pressure, its two plots after the ten.
  if (run.pc.present) {
    numbers.push_back(kPressurePlot);
    numbers.push_back(kCfPlot);
  }
  log.flush();  // a plotter that hangs or kills the run leaves the log as far as it came
  const TableForPlots table(run, plotter);
  std::vector<Plot> plots(numbers.size());
  {
    ProcessSlots slots(static_cast<int>(usable_cores()));
    std::vector<std::jthread> drawing(numbers.size());  // joined before the slots go
    for (std::size_t j = 0; j < numbers.size(); ++j) {
      const int k = numbers[j];
      Output script = Output::file(plot_script_path(k));
      if (k <= kLastPlot) {
        write_plot_script(script, run.in, k);
      } else {
        write_measured_plot_script(script, run, k);
      }
      script.close();
      Plot& plot = plots[j];
      plot.k = k;
      plot.image = image_path(run.in, k);
      const ProcessSlots::Slot slot = slots.take();
      auto job = [&plot, &slots, &run, &plotter, &table, slot] {
        try {
          draw(plot, run.in, plotter, table);
        } catch (...) {
          plot.failure = std::current_exception();
        }
        slots.give_back(slot);
      };
      if (!start_thread(drawing[j], job)) job();
    }
  }
  // The warnings in the order of the plots, as one plot after another gives them.
  bool warned = false;
  for (const Plot& plot : plots) {
    if (plot.failure) std::rethrow_exception(plot.failure);
    if (!plot.started) {
      if (!warned) warn(log, "AVISO: os graficos nao foram desenhados (" + plot.why + ")");
      warned = true;
    } else if (!plot.fault.empty()) {
      warn(log, "AVISO: o grafico " + plot.image + " nao foi desenhado (" + plot.fault + ")");
    }
  }
}

}  // namespace korvel
