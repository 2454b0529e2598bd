#include "reports/time_series_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/constants.h"
#include "core/errors.h"
#include "core/fp_mode.h"
#include "core/parallel_rows.h"
#include "core/paths.h"
#include "model/correlations.h"
#include "model/nozzle.h"
#include "numeric/correctly_rounded.h"
#include "reports/run_log.h"
#include "text/layout.h"

namespace korvel {

namespace {

void write_column_titles(Output& out) {
  // clang-format off
  static const Layout titles(
      "('#',T4,'t[s]',T16,'F[N]',T31,'fm[g/s]',T46,'c_inst[m/s]',T61,'P0[Bar]',T76,'FP[N]',"
      "T91,'FQML[N]',T106,'V_QML[m/s]',T121,'V_Press\xE3" "o[m/s]',T136,'Cf',T151,'Ee',"
      "T166,'Ds',T181,'Iinst',T196,'Gamma',T211,'T0',T226,'R',T241,'rq')");
  // clang-format on
  write_record(out, titles, {});
}

// The exit-to-throat area ratio that expands the sample's flow to pa, and its diameter [m];
// 1 and Dg when the expansion to pa is not supersonic (Mopt <= 1 or not a number). The area
// ratio is the nozzle relation's, in the order of operations the table has always used.
struct OptimumExit {
  double Ee;
  double Ds;
};

OptimumExit optimum_nozzle(double Mopt, double Gamma, double Dg) {
  if (!(Mopt > 1)) return {1, std::sqrt(Dg * Dg)};
  const double Ee = cr_pow((0.5 * Mopt * Mopt * (Gamma - 1) + 1) / (0.5 * (1 + Gamma)),
                           (1 + Gamma) / ((Gamma - 1) * 2)) /
                    Mopt;
  return {Ee, std::sqrt((Dg * Ee) * Dg)};
}

// add_ti: t has not yet got the ti that torig = 1 adds to it; the row adds it as that would.
void write_row(Output& out, const Run& run, int32_t i, bool add_ti) {
  static const Layout row("(F12.7,50(1P,E15.6))");
  const Samples& s = run.s;
  const Inputs& in = run.in;
  const double P0 = s.P0(i);
  const Properties y = product_properties(in.propellant, Log10P(P0));
  const double Gamma = y.Gamma;
  const double T0 = y.T0;
  const double R = y.R;
  const double Mopt = mach_number(P0, in.pa, Gamma);
  const OptimumExit exit = optimum_nozzle(Mopt, Gamma, in.Dg);
  const double fm = s.fm(i);
  write_record(out, row,
               {(add_ti ? s.t(i) + in.ti : s.t(i)) - in.ti, s.F(i), 1000 * fm, s.c_inst(i),
                P0 / kPascalsPerBar, s.FP(i), s.FQML(i), s.FQML(i) / fm, s.FP(i) / fm,
                s.F(i) / run.ch.Ag / P0, exit.Ee, 1000 * exit.Ds,
                (s.F(i) + s.F(i - 1)) * (0.5 * run.rec.dt), Gamma, T0, R, 1000 * s.rq(i)});
}

void shift_times(Run& run) {
  if (run.in.torig == 1) {
    for (int32_t i = 1; i <= run.rec.nc; ++i) run.s.t(i) += run.in.ti;
  }
}

}  // namespace

std::string table_path(const Inputs& in) { return result_path(in, "_saida_B.txt"); }

void write_table_head(Output& out, const Inputs& in) {
  write_file_header(out, in);
  write_column_titles(out);
}

void write_table_rows(Output& out, const Run& run, int64_t first, int64_t last, bool add_ti) {
  write_rows(out, first, last, [&run, add_ti](Output& rows, int64_t i) {
    write_row(rows, run, static_cast<int32_t>(i), add_ti);
  });
}

void write_table_rows(Output& out, const Run& run) {
  write_table_rows(out, run, int64_t{run.win.i_ti} + 1, run.win.i_tf, false);
}

void write_time_series_table(Run& run, Output& log, TableAhead* ahead) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a escrita da sa\xED" "da B");
  // clang-format on
  if (ahead != nullptr && ahead->writing() && ahead->finish()) {
    shift_times(run);
    return;
  }
  Output out = Output::file(table_path(run.in));
  write_table_head(out, run.in);
  shift_times(run);
  write_table_rows(out, run);
  out.close();
}

}  // namespace korvel
