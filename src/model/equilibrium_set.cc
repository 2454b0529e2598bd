/*
 * Keeps one equilibrium set for the whole process, replaced as a unit by use_equilibrium_set, and
 * interpolates linearly in its evenly spaced rows.
 */
#include "model/equilibrium_set.h"

#include <cmath>
#include <utility>

namespace korvel {

namespace {

EquilibriumSet& held() {
  static EquilibriumSet set;
  return set;
}

}  // namespace

void use_equilibrium_set(EquilibriumSet set) { held() = std::move(set); }

bool equilibrium_set_loaded() { return !held().rows.empty(); }

Properties equilibrium_set_properties(Log10P x) {
  const EquilibriumSet& s = held();
  if (s.rows.empty()) return {NAN, NAN, NAN, NAN};
  const double k = (x.x - s.x_first) / s.x_step;
  // Written with a negation so that a NaN also ends here, at the first row, and never reaches the
  // cast to an index.
  if (!(k > 0)) return s.rows.front();
  const double last = static_cast<double>(s.rows.size() - 1);
  // Keeps i + 1 inside the table below, and covers a set of a single row.
  if (!(k < last)) return s.rows.back();
  const auto i = static_cast<std::size_t>(std::floor(k));
  // With x_first = 5, x_step = 0.5 and x = 6.2, k is about 2.4: row 2 plus 0.4 of the way to row
  // 3.
  const double f = k - static_cast<double>(i);
  const Properties& a = s.rows[i];
  const Properties& b = s.rows[i + 1];
  return {a.Gamma + f * (b.Gamma - a.Gamma), a.T0 + f * (b.T0 - a.T0), a.R + f * (b.R - a.R),
          a.Xc + f * (b.Xc - a.Xc)};
}

}  // namespace korvel
