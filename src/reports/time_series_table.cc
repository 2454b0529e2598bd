#include "reports/time_series_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/read_inputs.h"
#include "model/correlations.h"
#include "model/nozzle.h"
#include "reports/run_log.h"
#include "run/errors.h"
#include "run/fp_mode.h"
#include "run/parallel_rows.h"
#include "text/layout.h"

namespace {

void write_column_titles(Output& out) {
  static const Layout titles(
      "('#',T4,'t[s]',T16,'F[N]',T31,'fm[g/s]',T46,'c_inst[m/s]',T61,'P0[Bar]',T76,'FP[N]',"
      "T91,'FQML[N]',T106,'V_QML[m/s]',T121,'V_Press\xE3" "o[m/s]',T136,'Cf',T151,'Ee',"
      "T166,'Ds',T181,'Iinst',T196,'Gamma',T211,'T0',T226,'R',T241,'rq')");
  write_record(out, titles, {});
}

// The exit-to-throat area ratio that expands the sample's flow to pa, and its diameter [m];
// 1 and Dg when the expansion to pa is not supersonic (Mopt <= 1 or not a number). The area
// ratio is the nozzle relation's, in the order of operations the table has always used.
struct OptimumExit {
  double Ee;
  double Ds;
};

OptimumExit optimum_exit(double Mopt, double Gamma, double Dg) {
  if (!(Mopt > 1)) return {1, std::sqrt(Dg * Dg)};
  const double Ee = std::pow((0.5 * Mopt * Mopt * (Gamma - 1) + 1) / (0.5 * (1 + Gamma)),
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
  const OptimumExit exit = optimum_exit(Mopt, Gamma, in.Dg);
  const double fm = s.fm(i);
  write_record(
      out, row,
      {(add_ti ? s.t(i) + in.ti : s.t(i)) - in.ti, s.F(i), 1000 * fm, s.c_inst(i), P0 / 100000,
       s.FP(i), s.FQML(i), s.FQML(i) / fm, s.FP(i) / fm, s.F(i) / run.ch.Ag / P0, exit.Ee,
       1000 * exit.Ds, (s.F(i) + s.F(i - 1)) * (0.5 * run.rec.dt), Gamma, T0, R, 1000 * s.rq(i)});
}

void write_rows_of(Output& out, const Run& run, int64_t first, int64_t last, bool add_ti) {
  write_rows(out, first, last, [&run, add_ti](Output& rows, int64_t i) {
    write_row(rows, run, static_cast<int32_t>(i), add_ti);
  });
}

void shift_times(Run& run) {
  if (run.in.torig == 1) {
    for (int32_t i = 1; i <= run.rec.nc; ++i) run.s.t(i) += run.in.ti;
  }
}

std::string table_path(const Inputs& in) { return result_path(in, "_saida_B.txt"); }

// A hidden name beside the table: a dot before the file name, the ending after it.
std::string hidden_path(const std::string& path, const char* ending) {
  const std::size_t name = path.rfind('/') + 1;
  return path.substr(0, name) + "." + path.substr(name) + ending;
}

constexpr int64_t kAheadRows = 65536;  // rows the writer waits for before it formats them

}  // namespace

void write_table_rows(Output& out, const Run& run) {
  write_rows_of(out, run, int64_t{run.win.i_ti} + 1, run.win.i_tf, false);
}

TableAhead::TableAhead(const Run& run, SolveProgress& progress)
    : run_(run),
      progress_(progress),
      path_(table_path(run.in)),
      hidden_(hidden_path(path_, ".parcial")),
      old_(hidden_path(path_, ".antigo")) {
  if (!replaceable_by_rename(path_) || !replaceable_by_rename(hidden_) ||
      !replaceable_by_rename(old_)) {
    return;
  }
  try {
    Output out = Output::file(hidden_);
    writer_ = std::thread([this, out = std::move(out)]() mutable { write_ahead(std::move(out)); });
  } catch (...) {  // no hidden file or no thread: the table is written at its turn
    std::remove(hidden_.c_str());
  }
}

void TableAhead::write_ahead(Output out) {
  set_flush_to_zero();
  try {
    write_file_header(out, run_.in);
    write_column_titles(out);
    const bool add_ti = run_.in.torig == 1;
    const int64_t last = run_.win.i_tf;
    for (int64_t next = int64_t{run_.win.i_ti} + 1; next <= last && !stop_;) {
      const int64_t want = std::min(last, next + kAheadRows - 1);
      const int64_t ready = std::min(last, progress_.wait_for(want));
      if (ready < next) return;  // the solve stopped
      write_rows_of(out, run_, next, ready, add_ti);
      next = ready + 1;
    }
    out.close();
    complete_ = true;
  } catch (...) {
    failure_ = std::current_exception();
  }
}

TableAhead::~TableAhead() {
  if (writer_.joinable()) {  // the table never got its turn
    progress_.end();
    stop_ = true;
    writer_.join();
    std::remove(hidden_.c_str());
  }
  if (remover_.joinable()) remover_.join();
}

bool TableAhead::finish() {
  writer_.join();
  if (!complete_) std::remove(hidden_.c_str());
  if (failure_) {
    try {
      std::rethrow_exception(failure_);
    } catch (const FileError&) {
      throw FileError(path_, 0, FileError::Kind::cannot_write, "");
    }
  }
  if (!complete_) return false;
  // Freeing a large old table takes a while: it is moved aside and removed while the run goes on.
  const bool old_aside = std::rename(path_.c_str(), old_.c_str()) == 0;
  if (std::rename(hidden_.c_str(), path_.c_str()) != 0) {
    std::remove(hidden_.c_str());
    if (old_aside) std::rename(old_.c_str(), path_.c_str());
    throw FileError(path_, 0, FileError::Kind::cannot_write, "");
  }
  if (old_aside) {
    try {
      remover_ = std::thread([old = old_] { std::remove(old.c_str()); });
    } catch (...) {
      std::remove(old_.c_str());
    }
  }
  return true;
}

void write_time_series_table(Run& run, Output& log, TableAhead* ahead) {
  write_message(log, "vai come\xE7" "ar a escrita da sa\xED" "da B");
  if (ahead != nullptr && ahead->writing() && ahead->finish()) {
    shift_times(run);
    return;
  }
  Output out = Output::file(table_path(run.in));
  write_file_header(out, run.in);
  write_column_titles(out);
  shift_times(run);
  write_table_rows(out, run);
  out.close();
}
