/*
 * Reduces the chamber pressure P0 twice, over the window for the errors and pressures in bar, and
 * over the whole record for the mean that fixes the condensed share and the masses.
 */
#include "model/case_summary.h"

#include <limits>

#include "core/constants.h"
#include "model/correlations.h"

namespace korvel {

void summarize_case(Run& run) {
  const Chamber& ch = run.ch;
  Summary& sum = run.sum;
  const double fm_exp = run.in.M / ch.tq;      // kg/s
  const double c_exp = run.imp.It / run.in.M;  // m/s
  sum.Efm = (fm_exp - ch.fm_num) * 100 / fm_exp;
  sum.Ec = (c_exp - ch.c_num) * 100 / c_exp;

  const Series& P0 = run.s.P0;
  double total = 0;
  // The lowest finite double, so that the first ordinary sample replaces it, even a zero or
  // negative one.
  double largest = -std::numeric_limits<double>::max();
  for (int32_t i = run.win.i_ti; i <= run.win.i_tf; ++i) {
    total += P0(i);
    if (P0(i) > largest) largest = P0(i);
  }
  sum.pmed = total / static_cast<double>(run.win.i_tf - run.win.i_ti) / kPascalsPerBar;
  sum.pmax = largest / kPascalsPerBar;
}

void embarked_masses(Run& run) {
  Summary& sum = run.sum;
  const Series& P0 = run.s.P0;
  double total = 0;
  for (int32_t i = 1; i <= run.rec.nc; ++i) total += P0(i);
  sum.pm = total / static_cast<double>(run.rec.nc);
  sum.Xc = xc_correlation(run.in.propellant, sum.pm);
  sum.mg = run.ch.fm_num * (run.ch.tq * 1000);
  // Xc is the condensed share of the total, so mg is the remaining 1 - Xc: with mg = 600 g and Xc
  // = 0.4, mc = 400 g and mp = 1000 g. Xc = 1 would divide by zero.
  sum.mc = sum.Xc * sum.mg / (1 - sum.Xc);
  sum.mp = sum.mg / (1 - sum.Xc);
}

}  // namespace korvel
