/*
 * Defines the command line of `korvel projeto` and carries it out. The motor file is read and
 * simulated once, and that one result is compared with each firing in turn. Each firing is run
 * inside its own folder, where its results are written, and the process must then be back in the
 * starting folder before the next one. Failures within a comparison are turned into text and
 * shown, so the loop goes on; failing to get back ends it. The firings compared are gathered in a
 * shared list, from which the joint table and plot are made at the end.
 */
#include "design/design_command.h"

#include <cstdio>
#include <filesystem>

#include "cli/strict_command_line.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/read_file.h"
#include "design/design_comparison.h"
#include "design/design_fit.h"
#include "design/design_report.h"
#include "input/ric_file.h"
#include "numeric/correctly_rounded.h"
#include "run/run_folder.h"
#include "simulation/motor_simulation.h"
#include "text/number_format.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

void say(const std::string& text) { std::printf("%s\n", text.c_str()); }

// stdout may hold lines back in its buffer; flushing it first keeps the warning after the lines it
// follows when both streams reach the same terminal or log.
void warn(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::string shown(double x) { return plain_number(x, 5); }

void print_figures(const std::string& motor, const MotorDesign& d, const DesignSimulation& s) {
  // The points include the one at ignition, so 1001 points are 1000 steps.
  say("korvel projeto: " + motor + " (formato " + d.version +
      "): " + std::to_string(d.grains.size()) + " grao(s), " + std::to_string(s.t.size() - 1) +
      " passos de " + shown(d.config.timestep) + " s");
  say("  It = " + shown(s.It) + " N.s, Isp = " + shown(s.Isp) + " s, tq = " + shown(s.tq) +
      " s, M = " + shown(s.M) + " kg");
  say("  Pmax = " + shown(s.Pmax / 1e6) + " MPa, Pmed = " + shown(s.Pmed / 1e6) +
      " MPa, Fmax = " + shown(s.Fmax) + " N, Fmed = " + shown(s.Fmed) + " N");
  say("  propelente deixado sem queimar (abaixo do limite de alma) = " + shown(s.sliver) + " kg");
}

// The simulated design, shared unchanged by all the folders. The text is kept beside the parsed
// design because the fitted .ric is made from it.
struct Design {
  std::string name;  // as given
  std::string text;
  MotorDesign d;
  DesignSimulation s;
};

// One folder: its run, then the comparison in it, kept in firings. Returns false when either
// fails.
bool compare_folder(const std::string& folder, const Design& design, const DesignLine& line,
                    const RunOptions& options, bool several, std::vector<ComparedFiring>& firings) {
  const MotorDesign& d = design.d;
  const DesignSimulation& s = design.s;
  // A single folder needs no naming in the messages; with several, each warning says which one it
  // belongs to.
  const std::string prefix = several ? "pasta " + folder + ": " : "";
  std::error_code ec;
  // Read before the run so that the process can return here: relative paths of the later folders
  // and of the joint files count from this folder.
  const fs::path back = fs::current_path(ec);
  if (ec) {
    warn("ERRO: a pasta atual nao pode ser lida");
    return false;
  }
  FolderRun how{options};
  how.pause = false;
  Run run;
  const int status = run_in_folder(folder, how, run);
  bool done = false;
  // A run that ends with another status skips the comparison but still goes through the return to
  // the starting folder below.
  if (status == 0) {
    // Everything from here to the plot shares one failure text, empty on success. An error midway
    // skips the later steps and leaves the files already written in place.
    const std::string failure = failure_of([&] {
      const MeasuredFiring m = measured_firing(run);
      const DesignComparison c = compare_design(s, m);
      // Added before the fit and the report, so a folder that fails in one of those still enters
      // the joint table, though its result is false.
      firings.push_back({folder, m, c});
      DesignFit fit;
      if (line.ajustar) {
        fit = fit_design(d, m, line.uma_faixa);
        Output out = Output::file(result_path(run.in, "_ajustado.ric"));
        out.write_block(fitted_ric_text(design.text, design.name, fit.fitted));
        out.close();
      }
      // Without --ajustar, fit holds only its defaults, so the report gets a null pointer in its
      // place.
      write_design_report(run, d, design.name, c, line.ajustar ? &fit : nullptr);
      say("korvel projeto: " + folder + ": resultados/ (_projeto.txt, _projeto.png" +
          (line.ajustar ? ", _ajustado.ric)" : ")"));
      for (const ComparedFigure& f : c.figures) {
        if (f.known) {
          say(std::string("  ") + f.name + ": previsto " + shown(f.predicted) + ", medido " +
              shown(f.measured) + " " + f.unit + " (" + shown(f.difference) + " %)");
        } else {
          say(std::string("  ") + f.name + ": previsto " + shown(f.predicted) + " " + f.unit +
              ", nao medido");
        }
      }
      say("  RMS de F = " + shown(c.rms_F) + " % de Fmax" +
          (c.pressure ? ", RMS de P = " + shown(c.rms_P) + " % de Pmax" : ", P nao medida"));
      if (line.ajustar) {
        say("  ajuste: eficiencia de c* " + shown(fit.eta_cstar) + ", da tubeira " +
            shown(fit.efficiency) + "; RMS de F " + shown(fit.rms_F_before) + " -> " +
            shown(fit.rms_F_after) + " %" +
            (c.pressure
                 ? ", de P " + shown(fit.rms_P_before) + " -> " + shown(fit.rms_P_after) + " %"
                 : ""));
        for (std::size_t j : fit.tabs) {
          const PropellantTab& t = fit.fitted.propellant.tabs[j];
          // The law is a * P^n with P in Pa and the rate in m/s. For P in MPa and mm/s the
          // coefficient becomes 1000 * a * (1e6)^n: a = 1e-5 and n = 0.5 print as 1000 * 1e-5 *
          // 1000 = 10 mm/s. Tabs are numbered from 1 for the reader.
          say("  faixa " + std::to_string(j + 1) + ": a = " + shown(1000 * t.a * cr_pow(1e6, t.n)) +
              " mm/s, n = " + shown(t.n) + " (P em MPa)");
        }
        for (const std::string& note : fit.notes) warn(prefix + "AVISO: " + note);
      }
      if (!options.sem_html) write_html_report_with(run, design_charts(s, c, m));
      // The case's own choice: graficos = 0 draws no image, this one neither.
      if (run.in.graficos == 1) {
        const std::string plot = draw_design_plot(run, s, c, m, how.run.plotter);
        // An image that could not be drawn is only a warning: the folder still counts as compared.
        if (!plot.empty()) warn(prefix + plot);
      }
    });
    done = failure.empty();
    if (!done) warn(prefix + failure);
  }
  // Reached after success and failure alike. When the return fails, the exception stops the whole
  // loop, since the next relative folder would be looked for in the wrong place.
  fs::current_path(back, ec);
  if (ec) throw CaseError("ERRO: nao foi possivel voltar a pasta " + back.string());
  return done;
}

}  // namespace

// CLI11 keeps references to the fields of line and fills them while parsing, so line must outlive
// the parsing.
void define_design_command(CLI::App& app, DesignLine& line) {
  line.command = add_korvel_subcommand(
      app, "projeto", "simula o projeto do motor (arquivo .ric) e o compara com os ensaios",
      "MOTOR.ric e o arquivo de motor do programa de projeto (versoes 0.3 a 0.6 do formato).\n"
      "Sozinho, mostra os numeros da simulacao; com --saida ARQ.csv, escreve-os (grandeza,\n"
      "valor, unidade) e a curva em ARQ_curva.csv (t, F, P). Com PASTA, roda cada ensaio como\n"
      "korvel PASTA e escreve em resultados/ <caso>_projeto.txt (previsto, medido, diferenca)\n"
      "e <caso>_projeto.png (curvas alinhadas na subida a 5 %).\n");
  CLI::App* cmd = line.command;
  // MOTOR takes the first bare word and PASTA, a vector, those after it. The empty type names keep
  // CLI11's own type label out of the help.
  cmd->add_option("MOTOR", line.motor, "arquivo de motor .ric")->required()->type_name("");
  cmd->add_option("PASTA", line.folders, "pastas dos ensaios")->type_name("");
  cmd->add_option("--saida", line.saida, "arquivo CSV dos numeros da simulacao")
      ->type_name("ARQ.csv");
  cmd->add_flag("--ajustar", line.ajustar,
                "ajusta a lei de queima e as eficiencias a cada ensaio (<caso>_ajustado.ric)");
  cmd->add_flag("--uma-faixa", line.uma_faixa,
                "com --ajustar: uma so faixa da lei sobre as pressoes do ensaio");
}

// The status is 2 for options that do not go together and 1 when a folder or the joint table
// failed; a design that cannot be read or simulated ends the command with report_failure's status
// before any folder is run.
int run_design_command(const DesignLine& line, const RunOptions& options) {
  // Options that go together, refused as the command line refuses its faults (status 2).
  if ((line.ajustar || line.uma_faixa) && line.folders.empty()) {
    report_failure("ERRO: --ajustar e --uma-faixa pedem ao menos uma PASTA de ensaio");
    return 2;
  }
  if (line.uma_faixa && !line.ajustar) {
    report_failure("ERRO: --uma-faixa vale apenas com --ajustar");
    return 2;
  }
  Design design;
  design.name = line.motor;
  const std::string failure = failure_of([&] {
    design.text = read_file(line.motor);
    design.d = motor_design_from_text(design.text, line.motor);
    design.s = simulate_design(design.d);
  });
  if (!failure.empty()) return report_failure(failure);
  print_figures(line.motor, design.d, design.s);
  if (!line.saida.empty()) {
    const std::string written = failure_of([&] { write_design_csv(design.s, line.saida); });
    if (!written.empty()) return report_failure(written);
    say("korvel projeto: " + line.saida + ", " + curve_csv_path(line.saida));
  }
  bool all = true;
  const bool several = line.folders.size() > 1;
  std::vector<ComparedFiring> firings;
  try {
    // The call stands to the left of `&& all` so that it is made even after a folder has failed;
    // the other way round, the first failure would skip the rest.
    for (const std::string& folder : line.folders)
      all = compare_folder(folder, design, line, options, several, firings) && all;
  } catch (const CaseError& e) {
    return report_failure(e.what());
  }
  // several counts the folders asked for, not those compared: with two folders of which one fails
  // to run, the joint table is still written from the other.
  if (several && !firings.empty()) {
    const std::string written = failure_of([&] { write_firings_csv(firings, kFiringsCsv); });
    if (!written.empty()) {
      warn(written);
      all = false;
    } else {
      say("korvel projeto: " + std::to_string(firings.size()) + " ensaios: " + kFiringsCsv + ", " +
          kFiringsImage);
      // options is const, so the plotter's program is set in a copy. A plot that fails here warns
      // and leaves the status as it was.
      PlotterOptions plotter = options.plotter;
      plotter.program = program_from_here(plotter.program);
      const std::string plot = draw_firings_plot(design.s, firings, plotter);
      if (!plot.empty()) warn(plot);
    }
  }
  return all ? 0 : 1;
}

}  // namespace korvel
