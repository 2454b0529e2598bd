#include "core/level_crossings.h"

namespace korvel {

LevelCrossings level_crossings(std::span<const double> y, double dt, double level) {
  LevelCrossings c;
  const std::size_t last = y.size() - 1;
  while (!(y[c.rise] > level)) ++c.rise;
  c.fall = last;
  while (!(y[c.fall] > level)) --c.fall;
  const auto time_of = [dt](std::size_t k) { return static_cast<double>(k) * dt; };
  const std::size_t r = c.rise, f = c.fall;
  c.t_rise = r == 0 ? 0.0 : time_of(r - 1) + (level - y[r - 1]) / (y[r] - y[r - 1]) * dt;
  c.t_fall = f == last ? time_of(last) : time_of(f) + (y[f] - level) / (y[f] - y[f + 1]) * dt;
  return c;
}

}  // namespace korvel
