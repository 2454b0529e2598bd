#pragma once
// The points of the thrust curve that a motor file for flight simulators carries: times from the
// start of the whole curve (its implied first point (0, 0) is not among them), strictly
// increasing, the last one with thrust 0, at most a given number of points, the peak always kept.
// A record that begins or ends while the motor burns gets a zero one sample interval beyond it.
//
// When the whole curve has more samples than points allowed, points are added one at a time to
// the peak and the two ends: each goes into the stretch between kept points where the samples lie
// farthest from the straight line (the largest sum of distances), at the sample farthest from
// it. Adding stops at the limit or when no sample lies farther than 1e-4 of the peak from the
// kept line.

#include <cstddef>
#include <span>
#include <vector>

#include "core/run.h"

namespace korvel {

struct CurvePoint {
  double t;  // time from the start of the whole curve [s]
  double F;  // thrust [N]
};

constexpr std::size_t kMaxCurvePoints = 200;

// F[0] is sample 1, one every dt seconds; c gives the whole curve and the peak. Without a burn the
// curve is the single point (dt, 0).
std::vector<CurvePoint> curve_points(std::span<const double> F, double dt, const Certification& c,
                                     std::size_t max_points = kMaxCurvePoints);

// The thrust of every point of the whole curve, y[j] at time j dt from its start: y[0] = 0 is
// the implied first point, the last is 0; the points curve_points gives when it keeps them all
// are (j dt, y[j]) for j >= 1. Without a burn {0, 0}.
std::vector<double> whole_curve_values(std::span<const double> F, const Certification& c);

}  // namespace korvel
