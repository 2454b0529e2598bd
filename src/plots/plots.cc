#include "plots/plots.h"

#include <cstdio>
#include <string>

#include "core/paths.h"
#include "plots/plot_scripts.h"
#include "plots/run_command.h"
#include "text/layout.h"

namespace korvel {

void write_plots(const Run& run, Output& log) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu");
  // clang-format on
  bool warned = false;
  for (int k = kFirstPlot; k <= kLastPlot; ++k) {
    Output script = Output::file(plot_script_path(k));
    write_plot_script(script, run.in, k);
    script.close();
    std::string why;
    if (run_command(plotter_command(k), why) == -1 && !warned) {
      std::fflush(stdout);
      std::fprintf(stderr, "AVISO: os graficos nao foram desenhados (%s)\n", why.c_str());
      warned = true;
    }
  }
  if (!run.pc.present) return;
  for (int k : {kPressurePlot, kCfPlot}) {
    Output script = Output::file(plot_script_path(k));
    write_measured_plot_script(script, run, k);
    script.close();
    std::string why;
    run_command(plotter_command(k), why);
  }
}

}  // namespace korvel
