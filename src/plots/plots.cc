#include "plots/plots.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/platform.h"
#include "plots/plot_scripts.h"
#include "text/layout.h"

namespace korvel {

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
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(fs_path(image), ec);
  if (ec) return "a imagem nao foi criada";
  if (size == 0) return "a imagem esta vazia";
  return "";
}

}  // namespace

void write_plots(const Run& run, Output& log, const PlotterOptions& plotter) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu");
  // clang-format on
  bool warned = false;
  const auto draw = [&](int k) {
    Output script = Output::file(plot_script_path(k));
    if (k <= kLastPlot) {
      write_plot_script(script, run.in, k);
    } else {
      write_measured_plot_script(script, run, k);
    }
    script.close();
    log.flush();  // a plotter that hangs or kills the run leaves the log as far as it came
    const ProcessResult r = run_command(plotter_command(k), plotter);
    if (!r.started) {
      if (!warned) warn(log, "AVISO: os graficos nao foram desenhados (" + r.why + ")");
      warned = true;
      return;
    }
    const std::string image = image_path(run.in, k);
    const std::string fault = plot_fault(r, image, plotter.time_limit);
    if (!fault.empty())
      warn(log, "AVISO: o grafico " + image + " nao foi desenhado (" + fault + ")");
  };
  for (int k = kFirstPlot; k <= kLastPlot; ++k) draw(k);
  // With the measured pressure, its two plots after the ten.
  if (run.pc.present) {
    draw(kPressurePlot);
    draw(kCfPlot);
  }
}

}  // namespace korvel
