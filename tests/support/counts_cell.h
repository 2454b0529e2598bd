#pragma once
// A load cell that gives raw counts, for the tests of calibrated records: about 2e-4 N per count
// above a zero of 3e5 counts, bent by 1 % at 400 N; its calibration points and a record of a
// firing read through it.

#include <cmath>
#include <numbers>
#include <vector>

namespace korvel {

// The counts the cell reads under F [N].
inline double cell_counts(double F) { return 3e5 + F / 2e-4 * (1 - 0.01 * F / 400); }

// Its calibration: 0 .. 400 N in 13 steps, each load read with up to 4 counts of noise.
inline double calibration_load(int k) { return 400.0 * k / 12; }
inline double calibration_reading(int k) {
  return std::round(cell_counts(calibration_load(k)) + 4 * std::sin(7.1 * k));
}
inline constexpr int kCalibrationSteps = 13;

// 3 s at 1000 Hz: quiet, a half sine of 300 N from 0.5 s to 2.3 s (2 * 300 * 1.8 / pi N.s),
// quiet; counts with up to 3 counts of noise.
inline std::vector<double> counts_record() {
  std::vector<double> x;
  for (int i = 0; i < 3000; ++i) {
    const double t = i / 1000.0;
    const double F = t > 0.5 && t < 2.3 ? 300 * std::sin(std::numbers::pi * (t - 0.5) / 1.8) : 0;
    x.push_back(std::round(cell_counts(F) + 3 * std::sin(1.7 * i)));
  }
  return x;
}

}  // namespace korvel
