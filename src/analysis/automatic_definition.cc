/*
 * Finds the burn window of a force record by repeated threshold scans and logs the impulse,
 * duration and mean force of each round. Every round passes the window indices of the previous one
 * back into the scan, so an index that no sample moves keeps its earlier value. The times and the
 * impulse are then taken from those indices, which must already be valid on entry.
 */
#include "analysis/automatic_definition.h"

#include <cmath>
#include <limits>

#include "text/layout.h"

namespace korvel {

namespace {

constexpr int32_t kMaxRounds = 10000;

double largest_force(const Series& F, int32_t nc) {
  double top = -std::numeric_limits<double>::infinity();
  for (int32_t i = 1; i <= nc; ++i) {
    if (F(i) > top) top = F(i);
  }
  return top;
}

// The trapezoid impulse from t(i_ti) to t(i_tf); 0 when i_tf <= i_ti.
double window_impulse(const Series& F, int32_t i_ti, int32_t i_tf, double dt) {
  double It = 0;
  // Each step adds one trapezoid: forces 0, 10, 20 at dt 0.1 give 0.5 + 1.5 = 2.
  for (int32_t i = i_ti + 1; i <= i_tf; ++i) It += (F(i - 1) + F(i)) * (0.5 * dt);
  return It;
}

// The console first, then the log.
void write_both(Console& console, Output& log, const Layout& layout,
                std::initializer_list<Item> items) {
  write_record(console.screen, layout, items);
  write_record(log, layout, items);
}

}  // namespace

void scan_burn(const Samples& s, int32_t nc, double Fcor, double tqmin, int32_t& i_ti,
               int32_t& i_tf) {
  bool inside = false;
  for (int32_t i = 1; i <= nc; ++i) {
    const double f = s.F(i);
    // Tested before the cut-off, so a zero inside a burn extends i_tf without ending the burn.
    if (f == 0) {
      i_tf = i;
    } else if (f >= Fcor) {
      i_tf = i;
      inside = true;
    } else if (f < Fcor) {
      if (!inside) {
        // i_ti ends on the last sample below the cut-off before the burn: with Fcor 50, forces 10,
        // 60, 80, 20 give i_ti 1 and i_tf 3, and the fourth sample triggers the duration test.
        i_ti = i;
      } else if (s.t(i_tf) - s.t(i_ti) > tqmin) {
        return;  // the burn is accepted
      } else {
        inside = false;  // too short: search again, keeping i_ti
      }
    }
  }
}

void automatic_definition(Run& run, Output& log, Console& console) {
  static const Layout heading("(T2,A,T5,A,T15,A,T25,A,T35,A,T45,A)");
  static const Layout row("(I2,20(1PE10.2))");
  Inputs& in = run.in;
  Window& win = run.win;
  const Samples& s = run.s;
  const int32_t nc = run.rec.nc;
  in.Fcor = 0.5 * largest_force(s.F, nc);
  // clang-format off
  write_message(log, "Come\xE7" "ar\xE1" " a definicao automatica da curva de empuxo");
  // clang-format on
  write_message(console.screen, "Comecara a definicao automatica da curva de empuxo");
  write_both(console, log, heading, {"j", "It", "Dif(%)", "Fcor", "tq", "Fmed"});
  // With 0 here a positive first It gives Dif 1, so a tolIt below 1 cannot stop the first round.
  double previous = 0;
  for (int32_t j = 1;; ++j) {
    scan_burn(s, nc, in.Fcor, in.tqmin, win.i_ti, win.i_tf);
    const double tq = s.t(win.i_tf) - s.t(win.i_ti);
    in.ti = s.t(win.i_ti);
    in.tf = s.t(win.i_tf);
    const double It = window_impulse(s.F, win.i_ti, win.i_tf, run.rec.dt);
    // A fraction, although the heading says per cent; 0/0 gives NaN, which stops nothing.
    const double Dif = std::fabs(It - previous) / It;
    const double Fmed = It / tq;
    write_both(console, log, row, {j, It, Dif, in.Fcor, tq, Fmed});
    if (in.tolIt >= Dif) return;
    if (in.Fzero >= in.Fcor) return;
    previous = It;
    in.Fcor = 0.5 * in.Fcor;
    if (j == kMaxRounds) return;
  }
}

}  // namespace korvel
