#include "run/run_sequence.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/burn_window.h"
#include "analysis/classification.h"
#include "analysis/impulse.h"
#include "analysis/sea_level.h"
#include "analysis/uncertainty.h"
#include "core/fp_mode.h"
#include "core/run.h"
#include "core/solve_progress.h"
#include "core/worker_threads.h"
#include "input/import_notes.h"
#include "input/load_cell.h"
#include "input/motor_file.h"
#include "input/pressure_channel.h"
#include "input/read_inputs.h"
#include "input/uncertainty_file.h"
#include "model/measured_pressure.h"
#include "model/reconstruction.h"
#include "plots/plots.h"
#include "reports/certification_report.h"
#include "reports/eng_file.h"
#include "reports/html_report.h"
#include "reports/pressure_report.h"
#include "reports/reports_ahead.h"
#include "reports/rse_file.h"
#include "reports/run_log.h"
#include "reports/submission.h"
#include "reports/summary_report.h"
#include "reports/time_series_table.h"
#include "reports/uncertainty_report.h"
#include "run/phase_clock.h"
#include "thermo/firing_efficiency.h"

namespace korvel {

namespace {

// KORVEL_ESPECULACAO=0: the pressure solved on one thread; 1: on two wherever two cores are
// there; unset (or anything else): the run chooses by the cost of its first trials.
Speculation speculation_setting() {
  const char* value = std::getenv("KORVEL_ESPECULACAO");
  if (value == nullptr) return Speculation::automatic;
  if (std::string_view(value) == "0") return Speculation::off;
  if (std::string_view(value) == "1") return Speculation::on;
  return Speculation::automatic;
}

// The options of the run that shape its files, for the submission's manifest: the plotter's
// program and time limit only draw the images (and its path is this machine's, no business of
// the firing's), --timing only prints.
std::string options_text(const RunOptions& options) { return options.sem_html ? "--sem-html" : ""; }

}  // namespace

// One line per phase, in the order of the run; the laps of the timing report beside them.
// clang-format off
void run_korvel(Console& console, const RunOptions& options, Run& run) {
  PhaseClock clock(options.timing);
  set_flush_to_zero();
  share_allocator_arenas();
  read_inputs(run.in);
  read_motor_file(run);
  read_import_notes(run);
  read_uncertainty_file(run);
  read_formulation(run);
  load_equilibrium_set(run);
  Output log = open_run_log(run.in);                clock.lap("entrada");
  count_record(run, log, console);                  clock.lap("contagem");
  create_series(run, log);                          clock.lap("series");
  read_record(run, log);
  read_pressure_channel(run, log, console);         clock.lap("registro");
  burn_window(run, log, console);                   clock.lap("janela de queima");
  integrate_impulse(run, log);
  ReportsAhead ahead(run);  // the impulse listing and the certification figures, beside the solve
                                                    clock.lap("impulso");
  SolveProgress progress;
  TableAhead table(run, progress);  // the table's rows are written as their samples are solved
  reconstruct_pressure(run, log, console, &progress, speculation_setting());
  ahead.finish_impulse_listing();                   clock.lap("pressao de estagnacao");
  classify_motor(run, log);
  write_summary_report(run, log);                   clock.lap("saida A");
  write_time_series_table(run, log, &table);        clock.lap("saida B");
  ahead.certify_motor(run);
  budget_uncertainty(run);
  correct_to_sea_level(run);
  measure_efficiencies(run);
  write_uncertainty_reports(run, log);
  write_certification_report(run, log);
  const std::vector<CurvePoint> points = ahead.eng_points(run);
  write_eng_file(run, log, points);
  write_rse_file(run, points);                      clock.lap("certificacao e .eng");
  if (!options.sem_submissao) {
    write_submission(run, options_text(options), console);
                                                    clock.lap("submissao");
  }
  measure_pressure(run);
  write_pressure_report(run, log);
  warn_of_measured_pressure(run, console);          clock.lap("pressao medida");
  if (!options.sem_html) {
    write_html_report(run, log);                    clock.lap("relatorio HTML");
  }
  if (run.in.graficos == 1) {
    write_plots(run, log, options.plotter);         clock.lap("graficos");
  }
  close_run_log(log);                               clock.lap("fim");
}
// clang-format on

void run_korvel(Console& console, const RunOptions& options) {
  Run run;
  run_korvel(console, options, run);
}

}  // namespace korvel
