#include "campaign/overlay_plots.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "campaign/campaign_report.h"
#include "core/errors.h"
#include "core/hidden_files.h"
#include "core/interruption.h"
#include "core/output.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/worker_threads.h"
#include "plots/image_check.h"
#include "plots/plot_scripts.h"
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

// The encoding and the curves' data blocks, $curva1, $curva2, ...
std::string data_blocks(const std::vector<const FolderResult*>& shown) {
  std::string s = "set encoding utf8\n";
  for (std::size_t k = 0; k < shown.size(); ++k) {
    s.append("$curva").append(std::to_string(k + 1)).append(" << EOD\n");
    for (const std::array<double, 4>& p : shown[k]->firing->curve) {
      append_csv_number(s, p[0]);
      s += ' ';
      append_csv_number(s, p[1]);
      s += ' ';
      append_csv_number(s, p[2]);
      s += ' ';
      append_csv_number(s, p[3]);
      s += '\n';
    }
    s += "EOD\n";
  }
  return s;
}

// The commands that draw overlay j from the data blocks into its image in folder.
std::string image_commands(const std::vector<const FolderResult*>& shown, const std::string& folder,
                           std::size_t j) {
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
  for (std::size_t k = 0; k < shown.size(); ++k) {
    s.append(k == 0 ? "plot " : ", \\\n     ").append("$curva").append(std::to_string(k + 1));
    s.append(" using 1:").append(std::to_string(o.column));
    s.append(" title '").append(gnuplot_quoted(shown[k]->folder.name)).append("'");
  }
  // A measured chamber pressure, where a firing has one, is a curve of its own ("(medida)").
  for (std::size_t k = 0; o.column == 3 && k < shown.size(); ++k) {
    if (!shown[k]->firing->value[kPmaxM]) continue;
    s.append(", \\\n     $curva").append(std::to_string(k + 1)).append(" using 1:4 dt 2");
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
  std::string s = data_blocks(shown);
  for (std::size_t j = 0; j < kAllOverlays; ++j) s += image_commands(shown, folder, j);
  return s;
}

// The warning of a plotter run that did not draw its image, or "".
void warn_overlay(const std::string& why) {
  if (why.empty()) return;
  std::fflush(stdout);
  std::fprintf(stderr, "AVISO: os graficos da campanha nao foram desenhados (%s)\n", why.c_str());
}

// The script the user keeps draws both images; korvel draws each on its own, side by side, from
// a script of its own in a hidden folder beside them, .campanha_graficos.gnu.desenho/, that
// names the image there; the image takes its name only when whole, so a plot that fails or is
// interrupted leaves the image of an earlier campaign as it was. The folder goes at the end.
// Where it cannot be made, the kept script draws the images in place.
void write_overlay_plots(const std::vector<FolderResult>& results, const std::string& folder,
                         const PlotterOptions& plotter) {
  const std::string script = output_path(folder, "campanha_graficos.gnu");
  const std::vector<const FolderResult*> shown = shown_of(results);
  const std::string data = data_blocks(shown);
  {
    Output out = Output::file(script);
    out.write_block(data);
    for (std::size_t j = 0; j < kAllOverlays; ++j)
      out.write_block(image_commands(shown, folder, j));
    out.close();
  }
  const std::string program = plotter.program.empty() ? "gnuplot" : plotter.program;
  const std::string staging = hidden_path(script, ".desenho");
  std::error_code ec;
  fs::remove_all(fs_path(staging), ec);  // left by a campaign that was killed outright
  std::vector<HiddenPath> notes;
  const bool made = make_hidden_folder(staging, notes);
  if (!made) {
    warn_overlay(fault_of(start_process({program, script}, plotter.time_limit), ""));
    return;
  }
  struct Drawing {
    std::string script, drawn, image;
    ProcessResult result;
  };
  std::vector<Drawing> drawings(kAllOverlays);
  std::string why;
  try {
    for (std::size_t j = 0; j < kAllOverlays; ++j) {
      Drawing& d = drawings[j];
      d.script = output_path(staging, std::string(kOverlays[j].image) + ".gnu");
      d.drawn = output_path(staging, kOverlays[j].image);
      d.image = output_path(folder, kOverlays[j].image);
      notes.emplace_back(d.drawn, HiddenPath::Kind::file);
      notes.back().made();  // the plotter makes it
      // Written in place: the folder itself is hidden, and goes whatever it holds.
      notes.emplace_back(d.script, HiddenPath::Kind::file);
      Output out = Output::file_in_place(d.script);
      out.write_block(data);
      out.write_block(image_commands(shown, staging, j));
      out.close();
      notes.back().made();
    }
    {
      std::vector<std::jthread> side_by_side(kAllOverlays);
      for (std::size_t j = 0; j < kAllOverlays; ++j) {
        Drawing& d = drawings[j];
        auto job = [&d, &program, &plotter] {
          d.result = start_process({program, d.script}, plotter.time_limit);
        };
        if (!start_thread(side_by_side[j], job)) job();
      }
    }
    for (const Drawing& d : drawings) {
      std::string fault = fault_of(d.result, d.drawn);
      if (fault.empty()) {
        const int error = move_into_place(d.drawn, d.image);
        if (error != 0) fault = d.image + ": " + write_cause(error);
      }
      if (why.empty()) why = fault;
    }
  } catch (...) {
    fs::remove_all(fs_path(staging), ec);
    throw;
  }
  fs::remove_all(fs_path(staging), ec);
  warn_overlay(why);
}

}  // namespace korvel
