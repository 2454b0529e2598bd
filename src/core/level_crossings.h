#pragma once
// Where a sampled curve stands above a level: its first and last samples above it and the two
// crossings, each interpolated linearly between the samples around it. The samples y hold y[0]
// at t = 0 and one every dt seconds.

#include <cstddef>
#include <span>

namespace korvel {

// The time where y rises through level between samples k - 1 and k (0 when k is the first).
double rise_time(std::span<const double> y, double dt, std::size_t k, double level);

// The time where y falls through level between samples k and k + 1 (the record's end at last).
double fall_time(std::span<const double> y, double dt, std::size_t k, std::size_t last,
                 double level);

struct LevelCrossings {
  std::size_t rise = 0;  // first sample above the level (0-based)
  std::size_t fall = 0;  // last sample above the level
  double t_rise = 0;     // rise_time of rise [s]
  double t_fall = 0;     // fall_time of fall [s]
};

// Some sample must stand above the level.
LevelCrossings level_crossings(std::span<const double> y, double dt, double level);

}  // namespace korvel
