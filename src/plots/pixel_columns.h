#pragma once
// The rows of a line plot that draw what the whole of it draws (see plots/reduce_table.h): for
// any curves over one time, whatever holds them (the fixed-width table of the run's plots, the
// curves a campaign's overlays carry in their scripts). Rows are 0 .. rows - 1 in time order;
// value(y, i) is curve y's value at row i, in anything that orders as the values do.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plots/reduce_table.h"

namespace korvel {

namespace pixel_columns_detail {

inline void sort_unique(std::vector<int64_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The first rows of the smallest and of the largest of key(i).
template <class Key>
void add_extremes(std::vector<int64_t>& rows, int64_t n, Key key) {
  int64_t lo = 0, hi = 0;
  for (int64_t i = 1; i < n; ++i) {
    if (key(i) < key(lo)) lo = i;
    if (key(hi) < key(i)) hi = i;
  }
  rows.push_back(lo);
  rows.push_back(hi);
}

}  // namespace pixel_columns_detail

// The rows (ascending) holding the first and the last sample, the smallest and largest time
// (time(i)) and the smallest and largest value of each of the curves: drawn alone, they give
// the plotter the ranges of the whole.
template <class Time, class Value>
std::vector<int64_t> extreme_rows(int64_t rows, Time time, std::size_t curves, Value value) {
  if (rows <= 0) return {};
  std::vector<int64_t> kept{0, rows - 1};
  pixel_columns_detail::add_extremes(kept, rows, time);
  for (std::size_t y = 0; y < curves; ++y) {
    pixel_columns_detail::add_extremes(kept, rows, [&value, y](int64_t i) { return value(y, i); });
  }
  pixel_columns_detail::sort_unique(kept);
  return kept;
}

// A row's place on the plotter's pixel columns: its column is the whole part, (int)(left +
// (x - x_min) scale + 0.5) with the scale (right - left) / (x_max - x_min).
inline double pixel_position(const PlotArea& area, double x) {
  const double scale = (area.right - area.left) / (area.x_max - area.x_min);
  return area.left + (x - area.x_min) * scale + 0.5;
}

// The rows (ascending) holding, in each pixel column, the first, the last, the smallest and the
// largest sample of each curve; position(i) is row i's place (see pixel_position). A row within
// a millionth of a pixel of a column's edge is kept, with a column of its own, so that the
// rounding of the plotter's arithmetic cannot move a kept sample to another column.
template <class Position, class Value>
std::vector<int64_t> pixel_column_rows(int64_t rows, Position position, std::size_t curves,
                                       Value value) {
  constexpr double kEdge = 1e-6;
  std::vector<int64_t> kept;
  std::vector<int64_t> run;  // the rows to keep of the column being gone through
  std::vector<int64_t> lo(curves), hi(curves);
  int64_t first = 0;
  double column = NAN;
  auto close_run = [&](int64_t last) {
    run.assign({first, last});
    run.insert(run.end(), lo.begin(), lo.end());
    run.insert(run.end(), hi.begin(), hi.end());
    pixel_columns_detail::sort_unique(run);
    kept.insert(kept.end(), run.begin(), run.end());
  };
  for (int64_t i = 0; i < rows; ++i) {
    const double p = position(i);
    const double c = std::floor(p);
    const bool near_edge = p - c < kEdge || c + 1 - p < kEdge;
    if (i > 0 && (near_edge || c != column)) close_run(i - 1);
    if (i == 0 || near_edge || c != column) {
      first = i;
      column = near_edge ? NAN : c;
      std::fill(lo.begin(), lo.end(), i);
      std::fill(hi.begin(), hi.end(), i);
      continue;
    }
    for (std::size_t y = 0; y < curves; ++y) {
      const auto v = value(y, i);
      if (v < value(y, lo[y])) lo[y] = i;
      if (value(y, hi[y]) < v) hi[y] = i;
    }
  }
  if (rows > 0) close_run(rows - 1);
  return kept;
}

}  // namespace korvel
