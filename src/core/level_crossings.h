#pragma once
// Where a sampled curve stands above a level: its first and last samples above it and the two
// crossings, each interpolated linearly between the samples around it.

#include <cstddef>
#include <span>

namespace korvel {

struct LevelCrossings {
  std::size_t rise = 0;  // first sample above the level (0-based)
  std::size_t fall = 0;  // last sample above the level
  double t_rise = 0;     // crossing before rise; 0 when rise is the first sample [s]
  double t_fall = 0;     // crossing after fall; the time of the last sample when fall is it [s]
};

// The samples y (y[0] at t = 0, one every dt seconds); some sample must stand above the level.
LevelCrossings level_crossings(std::span<const double> y, double dt, double level);

}  // namespace korvel
