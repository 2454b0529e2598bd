#include "reports/series_csv.h"

#include <vector>

#include "core/output.h"
#include "core/paths.h"
#include "text/csv.h"

namespace korvel {

std::string series_csv_path(const Inputs& in) { return result_path(in, "_serie.csv"); }

void write_series_csv(const Run& run) {
  const Samples& s = run.s;
  Output out = Output::file(series_csv_path(run.in));
  // A measured chamber pressure, where the run has one, becomes one more column here.
  out.write_block(csv_record({"t [s]", "F [N]", "Ii [N.s]", "P0 [Pa]", "fm [kg/s]", "c_inst [m/s]",
                              "FP [N]", "FQML [N]"}));
  std::string row;
  for (int32_t i = run.win.i_ti; i <= run.win.i_tf; ++i) {
    row = csv_record({csv_number(s.t(i) - run.in.ti), csv_number(s.F(i)), csv_number(s.Ii(i)),
                      csv_number(s.P0(i)), csv_number(s.fm(i)), csv_number(s.c_inst(i)),
                      csv_number(s.FP(i)), csv_number(s.FQML(i))});
    out.write_block(row);
  }
  out.close();
}

}  // namespace korvel
