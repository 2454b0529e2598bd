#pragma once
// The time-series table cut down to what a plot can show. A line plot of n samples into an image
// w pixels wide strokes, in each pixel column of its plot area, a vertical run from the smallest
// to the largest value that falls there, joined to the columns beside it by the first and the
// last sample of the column. So the rows holding, for each column and each curve, the first, the
// last, the smallest and the largest sample (in the table's order) draw the same pixels as the
// whole table, once the columns are those the plotter lays out. The plotter reports them after a
// first draw on the few rows holding each curve's extremes, which gives the same ranges (and so
// the same tick labels and margins) as the whole table.
//
// The table is read once, in parts side by side: the time and the values of the columns asked
// for, from rows of fixed width (F12.7, then 1PE15.6 fields, CR LF). A column any of whose fields
// is not a plain number of that form (NaN, Infinity, asterisks, an exponent of three digits) is
// not reducible: its plots read the whole table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// The plot area as the plotter lays it out: the terminal columns of its left and right edges
// (GPVAL_TERM_XMIN, GPVAL_TERM_XMAX) and the x range, autoscaled and extended to the tics
// (GPVAL_X_MIN, GPVAL_X_MAX).
struct PlotArea {
  int left = 0;
  int right = 0;
  double x_min = 0;
  double x_max = 0;
};

// The plotter commands that print the plot area of the plot just drawn, in the order of
// PlotArea, into the file named (relative to the plotter's working folder).
std::string plot_area_commands(const std::string& file);
// The plot area printed by those commands; nothing when the text is not four such numbers
// making an area of at least one column over a range of positive width.
std::optional<PlotArea> read_plot_area(const std::string& text);

// Tables of fewer rows than the image is wide are never reduced.
inline constexpr int64_t kImageWidth = 1280;
// The number of rows from which the plots read reduced tables: below it the whole table costs
// the plotter less than a second start would. KORVEL_REDUCAO=<rows> sets another (never below
// the image width), for tests and benchmarks.
int64_t reduction_threshold();

class PlotTable {
 public:
  // Reads the time and the columns asked for (2..17) of the table at path, which holds the
  // given number of rows after its header; nothing when the file is not such a table (a
  // different size, a row of another width, a time that is not a plain number).
  static std::optional<PlotTable> read(const std::string& path, int64_t rows,
                                       const std::vector<int>& columns);

  // True when every field of the column was read as a plain number.
  bool reducible(int column) const;
  int64_t rows() const { return rows_; }

  // The rows (ascending) holding the first and the last sample, the smallest and largest time and
  // the smallest and largest value of each curve.
  std::vector<int64_t> extreme_rows(const std::vector<int>& curves) const;
  // The rows (ascending) holding, in each pixel column of the area, the first, the last, the
  // smallest and the largest sample of each curve. A sample that lies within a millionth of a
  // pixel of a column's edge is kept, so that the rounding of the plotter's arithmetic cannot
  // move a kept sample to another column.
  std::vector<int64_t> reduced_rows(const std::vector<int>& curves, const PlotArea& area) const;

  // Writes the table's header and the rows given (ascending) to a new file at path, their bytes
  // as they stand in the table; false when the table could not be read or the file written.
  bool write_rows(const std::string& path, const std::vector<int64_t>& rows) const;

 private:
  PlotTable() = default;
  const std::vector<int32_t>* values(int column) const;

  std::string path_;
  int64_t rows_ = 0;
  int64_t header_bytes_ = 0;
  std::vector<int64_t> time_;  // in units of 1e-7 s, as the F12.7 field gives it
  // Per column asked for: its number and its values as order-keeping integers (see key_of_e).
  std::vector<int> columns_;
  std::vector<std::vector<int32_t>> values_;
  std::vector<bool> reducible_;
};

}  // namespace korvel
