#pragma once
// The least-squares fit of a load-cell calibration: polynomials of degree 1 to 3 of the reference
// loads against the readings, on centred and scaled readings z = (x - centro) / escala (centro
// the middle of the readings' range, escala its half width), solved by Householder QR, so the
// fit stays well conditioned whatever the readings' offset and size.
//
// The degree: the lowest degree d that the residuals justify, that is, the lowest d for which no
// higher degree D <= 3 reduces the residual sum of squares significantly: the F-test of the
// extra terms, F = ((RSS_d - RSS_D) / (D - d)) / (RSS_D / (n - D - 1)), with D - d and
// n - D - 1 degrees of freedom, at 5 % (a fit that is exact to rounding needs no more terms).
// Higher degrees need more points (n >= D + 2, one degree of freedom left) and more distinct
// readings (D + 1). The polynomial must rise or fall strictly over the readings' range.
//
// The uncertainty the fit gives: the covariance of the centred coefficients, s^2 (Z'Z)^-1, with
// s the residual standard deviation; and, when the loads have standard uncertainties u_j, the
// change (Z'Z)^-1 Z' u of the coefficients when every load is off by its u the same way (one
// set of weights, one certificate). With loading and unloading marked, the hysteresis: at every
// load read both ways, the mean residual unloading minus the mean residual loading; the largest
// in size.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/calibration_points.h"
#include "core/calibration.h"

namespace korvel {

inline constexpr int32_t kHighestDegree = 3;
inline constexpr double kSignificance = 0.05;
inline constexpr double kLowerLimitFactor = 2.4;  // the lower limit is 2.4 residual deviations
// A residual above 1 % of the loads' range is warned of, above 10 % refused.
inline constexpr double kWarnedResidualShare = 0.01;
inline constexpr double kMostResidualShare = 0.10;

// The fit of one degree.
struct DegreeFit {
  int32_t grau = 0;
  double rss = 0;         // residual sum of squares [N2]
  double desvio = 0;      // residual standard deviation sqrt(rss / (n - grau - 1)) [N]
  int32_t dof = 0;        // n - grau - 1
  double p_higher = NAN;  // the smallest p of the F-tests against the higher degrees (NaN for
                          // the highest fitted)
};

struct CalibrationFit {
  Calibration cal;                 // of the chosen degree
  bool chosen = false;             // the degree was chosen by the rule (not given)
  std::vector<DegreeFit> degrees;  // every degree fitted, from 1
  std::vector<double> fitted;      // the chosen polynomial at each point [N]
  std::vector<double> residual;    // load - fitted [N]
  struct Level {
    double load;        // [N]
    double hysteresis;  // mean residual unloading - loading [N]
  };
  std::vector<Level> levels;  // loads read both ways, in order of first appearance
  std::size_t worst = 0;      // the point of the largest residual
  double worst_share = 0;     // its size over the loads' range
};

// Fits the points; grau 0 chooses the degree. Throws FileError (refused) naming path for too
// few points or distinct readings for the degree, a reading or load that is not finite, loads
// all equal, a polynomial that does not rise or fall strictly over the readings, and a residual
// above kMostResidualShare of the loads' range (naming its line).
CalibrationFit fit_calibration(const CalibrationPoints& points, int32_t grau,
                               const std::string& path);

// P(F > f) for F of the F distribution with d1 and d2 degrees of freedom: the regularized
// incomplete beta I_x(d2/2, d1/2) at x = d2 / (d2 + d1 f). 1 for f <= 0, NaN for NaN.
double f_test_p_value(double f, double d1, double d2);

}  // namespace korvel
