#include "campaign/overlay_plots.h"

#include <cstdio>

#include "campaign/campaign_report.h"
#include "core/output.h"
#include "plots/plot_scripts.h"
#include "plots/run_command.h"
#include "text/csv.h"

namespace korvel {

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

std::string overlay_script(const std::vector<FolderResult>& results, const std::string& folder) {
  std::string s = "set encoding utf8\n";
  std::vector<const FolderResult*> shown;
  for (const FolderResult& r : results) {
    if (!r.completed()) continue;
    shown.push_back(&r);
    s.append("$curva").append(std::to_string(shown.size())).append(" << EOD\n");
    for (const std::array<double, 4>& p : r.firing->curve) {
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
  for (const Overlay& o : kOverlays) {
    s += "set term png nocrop enhanced size 1280, 720\n";
    s.append("set out '").append(gnuplot_quoted(output_path(folder, o.image))).append("'\n");
    s += "set style data lines\n";
    s += "set key left box top noenhanced\n";
    s += "set xlabel 'tempo desde a subida a 5 % do empuxo m\xC3\xA1ximo (s)'\n";
    s.append("set ylabel '").append(o.ylabel).append("'\n");
    s += "set grid\n";
    s.append("set title '").append(o.title).append("'\n");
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
  }
  return s;
}

void write_overlay_plots(const std::vector<FolderResult>& results, const std::string& folder,
                         const PlotterOptions& plotter) {
  const std::string script = output_path(folder, "campanha_graficos.gnu");
  Output out = Output::file(script);
  out.write_block(overlay_script(results, folder));
  out.close();
  const std::string program = plotter.program.empty() ? "gnuplot" : plotter.program;
  const ProcessResult p = start_process({program, script}, plotter.time_limit);
  std::string why = p.why;
  if (p.started && p.timed_out) why = "o gnuplot nao terminou no tempo limite e foi encerrado";
  if (p.started && !p.timed_out && p.exit_code != 0)
    why = "o gnuplot terminou com o codigo " + std::to_string(p.exit_code);
  if (!why.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "AVISO: os graficos da campanha nao foram desenhados (%s)\n", why.c_str());
  }
}

}  // namespace korvel
