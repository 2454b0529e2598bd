/*
 * Scans the samples from both ends for the outermost ones above the level, then interpolates each
 * crossing against the neighbour just outside.
 */
#include "core/level_crossings.h"

namespace korvel {

namespace {

double time_of(std::size_t k, double dt) { return static_cast<double>(k) * dt; }

}  // namespace

double rise_time(std::span<const double> y, double dt, std::size_t k, double level) {
  // From level_crossings, y[k - 1] is not above level and y[k] is, so the divisor is not zero; 1
  // to 3 through 2 with k 4, dt 0.5 gives 1.5 + 0.25.
  return k == 0 ? 0.0 : time_of(k - 1, dt) + (level - y[k - 1]) / (y[k] - y[k - 1]) * dt;
}

double fall_time(std::span<const double> y, double dt, std::size_t k, std::size_t last,
                 double level) {
  return k == last ? time_of(last, dt) : time_of(k, dt) + (y[k] - level) / (y[k] - y[k + 1]) * dt;
}

LevelCrossings level_crossings(std::span<const double> y, double dt, double level) {
  LevelCrossings c;
  const std::size_t last = y.size() - 1;
  while (!(y[c.rise] > level)) ++c.rise;
  c.fall = last;
  while (!(y[c.fall] > level)) --c.fall;
  c.t_rise = rise_time(y, dt, c.rise, level);
  c.t_fall = fall_time(y, dt, c.fall, last, level);
  return c;
}

}  // namespace korvel
