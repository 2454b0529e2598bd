// A record of raw counts turned into newtons through a .cal gives the impulse of the same record
// converted by hand with the file's coefficients.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/certification.h"
#include "calibration/calibration_fit.h"
#include "input/calibration_file.h"
#include "support/case_folder.h"

namespace korvel {

namespace {

// The counts of a cell of about 2e-4 N per count above a zero of 3e5 counts, bent by 1 % at
// 400 N.
double cell_counts(double F) { return 3e5 + F / 2e-4 * (1 - 0.01 * F / 400); }

// Calibrated with 0 .. 400 N in 13 steps read with 4 counts of noise.
Calibration cell_calibration() {
  CalibrationPoints p;
  for (int k = 0; k <= 12; ++k) {
    const double load = 400.0 * k / 12;
    p.x.push_back(std::round(cell_counts(load) + 4 * std::sin(7.1 * k)));
    p.y.push_back(load);
    p.line.push_back(k + 2);
  }
  return fit_calibration(p, 0, "pontos.csv").cal;
}

// 3 s at 1000 Hz: quiet, a burn of about 300 N from 0.5 s to 2.3 s, quiet; counts with noise.
std::vector<double> counts_record() {
  std::vector<double> x;
  for (int i = 0; i < 3000; ++i) {
    const double t = i / 1000.0;
    const double F = t > 0.5 && t < 2.3 ? 300 * std::sin(std::numbers::pi * (t - 0.5) / 1.8) : 0;
    x.push_back(std::round(cell_counts(F) + 3 * std::sin(1.7 * i)));
  }
  return x;
}

double impulse_of(std::vector<double> F) {
  double tare = 0;
  for (int i = 0; i < 400; ++i) tare += F[static_cast<std::size_t>(i)];
  tare /= 400;
  for (double& f : F) f -= tare;
  return certify(F, 0.001, 1.0).It_total;
}

TEST(CalibratedRecord, SameImpulseAsConvertedByHand) {
  CaseFolder dir = CaseFolder::bare();
  dir.write("celula.cal", calibration_text(cell_calibration(), "pontos.csv"));
  const Calibration cal = read_calibration(dir.at("celula.cal").string());
  std::vector<double> F = counts_record();
  const CalibratedRange range = convert_readings(cal, F);
  EXPECT_EQ(0, range.below + range.above);
  std::vector<double> by_hand = counts_record();
  for (double& x : by_hand) {
    double sum = 0, power = 1;
    for (double c : cal.c) sum += c * power, power *= x;
    x = sum;
  }
  const double It = impulse_of(by_hand);
  EXPECT_NEAR(It, impulse_of(F), 1e-9 * It);
  // 300 N of a half sine over 1.8 s: 2 * 300 * 1.8 / pi N.s, within the cell's fit.
  EXPECT_NEAR(2 * 300 * 1.8 / std::numbers::pi, It, 0.5);
}

}  // namespace

}  // namespace korvel
