#include "run/run_sequence.h"

#include "analysis/burn_window.h"
#include "analysis/classification.h"
#include "analysis/impulse.h"
#include "input/load_cell.h"
#include "input/read_inputs.h"
#include "model/reconstruction.h"
#include "plots/plots.h"
#include "reports/impulse_listing.h"
#include "reports/run_log.h"
#include "reports/summary_report.h"
#include "reports/time_series_table.h"
#include "run/fp_mode.h"
#include "run/run.h"

void run_korvel(Console& console) {
  set_flush_to_zero();
  Run run;
  read_inputs(run.in);
  Output log = open_run_log(run.in);
  count_record(run, log, console);
  create_series(run, log);
  read_record(run, log);
  burn_window(run, log, console);
  integrate_impulse(run, log);
  write_impulse_listing(run);
  reconstruct_pressure(run, log, console);
  classify_motor(run, log);
  write_summary_report(run, log);
  write_time_series_table(run, log);
  if (run.in.graficos == 1) write_plots(run, log);
  close_run_log(log);
}
