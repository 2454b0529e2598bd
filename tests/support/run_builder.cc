/*
 * Fills run_ step by step, each call returning the builder for chaining. Series are sized from
 * rec.nc at the moment of the call, so record or samples must come before solve_series and series.
 */
#include "support/run_builder.h"

namespace korvel {

RunBuilder& RunBuilder::record(double dt, const std::vector<double>& F) {
  samples(static_cast<int32_t>(F.size()));
  run_.rec.dt = dt;
  series(&Samples::F, F);
  run_.s.t = Series(run_.rec.nc);
  for (int32_t i = 1; i <= run_.rec.nc; ++i) run_.s.t(i) = static_cast<double>(i - 1) * dt;
  return *this;
}

RunBuilder& RunBuilder::samples(int32_t nc) {
  run_.rec.nc = nc;
  return *this;
}

RunBuilder& RunBuilder::window(int32_t i_ti, int32_t i_tf) {
  run_.win.i_ti = i_ti;
  run_.win.i_tf = i_tf;
  return *this;
}

RunBuilder& RunBuilder::solve_series() {
  Samples& s = run_.s;
  for (Series* x : {&s.fm, &s.P0, &s.c_inst, &s.FP, &s.FQML, &s.rq, &s.Ii}) {
    *x = Series(run_.rec.nc);
  }
  return *this;
}

RunBuilder& RunBuilder::series(Series Samples::*which, const std::vector<double>& values) {
  Series& x = run_.s.*which;
  x = Series(run_.rec.nc);
  // Samples count from 1, the vector from 0. With nc = 3 and two values, samples 1 and 2 are set;
  // values beyond nc are dropped.
  for (int32_t i = 1; i <= run_.rec.nc && static_cast<std::size_t>(i) <= values.size(); ++i) {
    x(i) = values[static_cast<std::size_t>(i - 1)];
  }
  return *this;
}

}  // namespace korvel
