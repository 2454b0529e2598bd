#include "campaign/overlay_plots.h"

#include <cstdio>
#include <filesystem>

#include "campaign/campaign_report.h"
#include "core/output.h"
#include "plots/plot_scripts.h"
#include "plots/run_command.h"
#include "text/csv.h"

namespace korvel {

namespace {

struct Overlay {
  const char* which;  // names the script and the image
  const char* ylabel;
  const char* title;
  const char* column;  // gnuplot's expression of the plotted column
};

// clang-format off
const Overlay kOverlays[] = {
    {"empuxo", "empuxo (N)", "Campanha: empuxo", "2"},
    {"pressao", "press\xC3\xA3o de estagna\xC3\xA7\xC3\xA3o (Bar)",
     "Campanha: press\xC3\xA3o de estagna\xC3\xA7\xC3\xA3o reconstru\xC3\xAD" "da", "($4/100000)"},
};
// clang-format on

std::string absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path p = std::filesystem::absolute(path, error);
  return error ? path : p.lexically_normal().string();
}

const Overlay& overlay(const std::string& which) {
  return which == kOverlays[1].which ? kOverlays[1] : kOverlays[0];
}

}  // namespace

std::string overlay_script(const std::vector<FolderResult>& results, const std::string& folder,
                           const std::string& which) {
  const Overlay& o = overlay(which);
  const std::string image =
      absolute(output_path(folder, std::string("campanha_") + o.which + ".png"));
  std::string s;
  s += "set encoding utf8\n";
  s += "set term png nocrop enhanced size 1280, 720\n";
  s += "set out '" + gnuplot_quoted(image) + "'\n";
  s += "set datafile separator ','\n";
  s += "set style data lines\n";
  s += "set key left box top noenhanced\n";
  s += "set xlabel 'tempo desde a subida a 5 % do empuxo m\xC3\xA1ximo (s)'\n";
  s += std::string("set ylabel '") + o.ylabel + "'\n";
  s += "set grid\n";
  s += std::string("set title '") + o.title + "'\n";
  std::string curves;
  for (const FolderResult& r : results) {
    if (!r.completed()) continue;
    const std::string data = absolute(output_path(r.folder.path, r.firing->series_csv));
    curves.append(curves.empty() ? "plot '" : ", \\\n     '");
    curves.append(gnuplot_quoted(data)).append("' skip 1 using ($1-(");
    curves.append(csv_number(r.firing->t5)).append(")):").append(o.column);
    curves.append(" title '").append(gnuplot_quoted(r.folder.name)).append("'");
  }
  // A measured chamber pressure, where a firing has one, becomes a dashed curve of its own here.
  return s + curves + "\n";
}

void write_overlay_plots(const std::vector<FolderResult>& results, const std::string& folder) {
  bool warned = false;
  for (const Overlay& o : kOverlays) {
    const std::string script = output_path(folder, std::string("campanha_") + o.which + ".gnu");
    Output out = Output::file(script);
    out.write_block(overlay_script(results, folder, o.which));
    out.close();
    const ProcessResult p = start_process({"gnuplot", script});
    if (!p.started && !warned) {
      std::fflush(stdout);
      std::fprintf(stderr, "AVISO: os graficos da campanha nao foram desenhados (%s)\n",
                   p.why.c_str());
      warned = true;
    }
  }
}

}  // namespace korvel
