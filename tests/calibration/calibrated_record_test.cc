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
#include "support/counts_cell.h"

namespace korvel {

namespace {

// The cell calibrated from its points.
Calibration cell_calibration() {
  CalibrationPoints p;
  for (int k = 0; k < kCalibrationSteps; ++k) {
    p.x.push_back(calibration_reading(k));
    p.y.push_back(calibration_load(k));
    p.line.push_back(k + 2);
  }
  return fit_calibration(p, 0, "pontos.csv").cal;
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
