#include "reports/series_csv.h"

#include "core/output.h"
#include "core/paths.h"
#include "text/csv.h"

namespace korvel {

std::string series_csv_path(const Inputs& in) { return result_path(in, "_serie.csv"); }

void write_series_csv(const Run& run) {
  const Samples& s = run.s;
  Output out = Output::file(series_csv_path(run.in));
  // A measured chamber pressure, where the run has one, is the last column.
  std::vector<std::string> names = {"t [s]",     "F [N]",        "Ii [N.s]", "P0 [Pa]",
                                    "fm [kg/s]", "c_inst [m/s]", "FP [N]",   "FQML [N]"};
  if (run.pc.present) names.push_back("Pm [Pa]");
  out.write_block(csv_record(names));
  for (int32_t i = run.win.i_ti; i <= run.win.i_tf; ++i) {
    std::string& row = out.pending();
    append_csv_number(row, s.t(i) - run.in.ti);
    for (const Series* x : {&s.F, &s.Ii, &s.P0, &s.fm, &s.c_inst, &s.FP, &s.FQML}) {
      row += ',';
      append_csv_number(row, (*x)(i));
    }
    if (run.pc.present) {
      row += ',';
      append_csv_number(row, run.pc.Pm(i));
    }
    out.end_record();
  }
  out.close();
}

}  // namespace korvel
