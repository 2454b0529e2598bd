#pragma once
// Builds a Run as the phases before the one under test would leave it: a record of samples a
// fixed interval apart, a window, the per-sample series of the pressure solve. Fields the
// builder does not name stay as a new Run has them; set the inputs through in().

#include <cstdint>
#include <utility>
#include <vector>

#include "core/run.h"

namespace korvel {

class RunBuilder {
 public:
  // nc = F.size() samples dt apart from t = 0: t(i) = (i - 1) dt, F(i) = F[i - 1].
  RunBuilder& record(double dt, const std::vector<double>& F);
  // nc samples with no series yet (only those the test gives through series()).
  RunBuilder& samples(int32_t nc);
  RunBuilder& window(int32_t i_ti, int32_t i_tf);
  // fm, P0, c_inst, FP, FQML, rq and Ii, nc long, all 0.
  RunBuilder& solve_series();
  // One series, nc long, with the values given for samples 1, 2, ...
  RunBuilder& series(Series Samples::*which, const std::vector<double>& values);

  Inputs& in() { return run_.in; }
  korvel::Run build() { return std::move(run_); }

 private:
  korvel::Run run_;
};

}  // namespace korvel
