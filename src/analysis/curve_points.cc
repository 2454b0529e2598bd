#include "analysis/curve_points.h"

#include <cmath>

namespace korvel {

namespace {

constexpr double kClose = 1e-4;  // samples this close to the kept line (share of the peak) are kept

// The whole curve as a simulator sees it: (0, 0) first, the last value 0.
struct Curve {
  std::vector<double> y;  // thrust of point j, at time j dt
  std::size_t peak = 0;   // the point of the peak
};

Curve whole_curve(std::span<const double> F, const Certification& c) {
  const std::size_t start = static_cast<std::size_t>(c.i_start - 1);
  const std::size_t end = static_cast<std::size_t>(c.i_end - 1);
  Curve curve;
  const bool burning_at_start = F[start] > 0;  // the record begins during the burn
  if (burning_at_start) curve.y.push_back(0.0);
  for (std::size_t k = start; k <= end; ++k) curve.y.push_back(F[k]);
  curve.y.front() = 0.0;
  if (F[end] > 0) {
    curve.y.push_back(0.0);  // the record ends during the burn
  } else {
    curve.y.back() = 0.0;
  }
  curve.peak = static_cast<std::size_t>(c.i_peak - 1) - start + (burning_at_start ? 1 : 0);
  return curve;
}

// A stretch between two kept points and how far its samples lie from the line joining them.
struct Stretch {
  std::size_t a, b;
  std::size_t split = 0;  // the farthest sample
  double farthest = 0;    // its distance
  double sum = 0;         // the distances of all its samples
};

Stretch measure(const std::vector<double>& y, std::size_t a, std::size_t b) {
  Stretch s{a, b};
  const double span = static_cast<double>(b - a);
  for (std::size_t k = a + 1; k < b; ++k) {
    const double line = y[a] + (y[b] - y[a]) * (static_cast<double>(k - a) / span);
    const double d = std::fabs(y[k] - line);
    s.sum += d;
    if (d > s.farthest) {
      s.farthest = d;
      s.split = k;
    }
  }
  return s;
}

// The kept points of the curve, in order.
std::vector<std::size_t> kept_points(const Curve& curve, std::size_t max_points) {
  const std::vector<double>& y = curve.y;
  const std::size_t last = y.size() - 1;
  std::vector<Stretch> stretches = {measure(y, 0, curve.peak), measure(y, curve.peak, last)};
  if (curve.peak == 0 || curve.peak == last) stretches = {measure(y, 0, last)};
  const double close = kClose * y[curve.peak];
  // Written points: the kept ones but (0, 0).
  while (stretches.size() < max_points) {
    std::size_t worst = 0;
    double farthest = 0;
    for (std::size_t s = 0; s < stretches.size(); ++s) {
      if (stretches[s].sum > stretches[worst].sum) worst = s;
      if (stretches[s].farthest > farthest) farthest = stretches[s].farthest;
    }
    const Stretch old = stretches[worst];
    if (!(farthest > close) || old.split == 0) break;
    stretches[worst] = measure(y, old.a, old.split);
    stretches.insert(stretches.begin() + static_cast<std::ptrdiff_t>(worst) + 1,
                     measure(y, old.split, old.b));
  }
  std::vector<std::size_t> kept;
  for (const Stretch& s : stretches) kept.push_back(s.b);
  return kept;
}

}  // namespace

std::vector<double> whole_curve_values(std::span<const double> F, const Certification& c) {
  if (!c.burn) return {0.0, 0.0};
  return whole_curve(F, c).y;
}

std::vector<CurvePoint> curve_points(std::span<const double> F, double dt, const Certification& c,
                                     std::size_t max_points) {
  if (!c.burn) return {{dt, 0.0}};
  const Curve curve = whole_curve(F, c);
  std::vector<std::size_t> kept;
  if (curve.y.size() - 1 <= max_points) {
    for (std::size_t j = 1; j < curve.y.size(); ++j) kept.push_back(j);
  } else {
    kept = kept_points(curve, max_points);
  }
  std::vector<CurvePoint> points;
  for (std::size_t j : kept) points.push_back({static_cast<double>(j) * dt, curve.y[j]});
  return points;
}

}  // namespace korvel
