#pragma once
// The rate of an imported record: one integer rate, the samples kept when they are uniform at a
// rate that close to an integer, interpolated linearly onto a fixed grid otherwise; times that
// go back refused or sorted, repeated times merged; a published curve's knots resampled with
// quiet margins.

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

// Samples in SI units, times as the file gives them (an absolute clock included).
struct StandSeries {
  std::vector<double> t;      // [s]
  std::vector<double> F;      // [N]
  std::vector<double> P;      // [Pa], empty without pressure
  std::vector<int32_t> line;  // the line of each sample in its file
};

// The record at its fixed rate.
struct FixedRate {
  int32_t w = 0;                  // rate written [Hz]
  double rate_found = 0;          // rate of the file's median step [Hz]
  double median_step = 0;         // [s]
  bool uniform = false;           // every step within 1 % of the median
  bool kept = false;              // samples written as they are
  bool curve = false;             // a published curve's knots, with quiet margins
  double t0 = 0;                  // the file's first time [s]
  bool moved_to_zero = false;     // a curve's knots on a clock far from 0, moved to start at 0
  long duplicates = 0;            // samples merged into the one before, same time
  long first_duplicate_line = 0;  // the line of the first of them
  long gaps = 0;                  // steps longer than twice the median
  double longest_gap = 0;         // [s]
  long sorted = 0;                // samples moved by sorting
  std::vector<double> F, P;       // one per sample at w, from t = 0
};

// Quiet margins of a published curve [s].
inline constexpr double kCurveMargin = 0.5;

// Throws FileError naming the line of a time that goes back (unless sort), when no rate can be
// found, and when fewer than 1000 rows would make more than 10,000,000 samples at a rate not
// asked for. frequency: the rate asked for, 0 for none. curve: the samples are knots of a curve;
// knots whose first time lies farther from 0 than their span are moved to start at 0, so the
// record holds at most (2 span + 1 s) w + 1 samples (span w + 1 for any other record).
FixedRate fix_rate(StandSeries& s, int32_t frequency, bool sort, bool curve,
                   const std::string& path);

// Linear interpolation of (x, y) at x_at, sorted x; the end values outside.
double interpolate(const std::vector<double>& x, const std::vector<double>& y, double x_at);

}  // namespace korvel
