#include "analysis/impulse.h"

#include "text/layout.h"

namespace korvel {

void integrate_impulse(Run& run, Output& log) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar o c\xE1" "lculo de Ii e It");
  // clang-format on
  const int32_t nc = run.rec.nc;
  const double dt = run.rec.dt;
  const Series& F = run.s.F;
  Series& Ii = run.s.Ii;
  Ii = Series(nc);  // Ii(1) stays 0: no interval ends at the first sample
  for (int32_t i = 2; i <= nc; ++i) Ii(i) = (F(i - 1) + F(i)) * (0.5 * dt);
  double It = 0;
  for (int32_t i = run.win.i_ti; i <= run.win.i_tf; ++i) It += Ii(i);
  run.imp.It = It;
}

}  // namespace korvel
