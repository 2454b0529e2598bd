#pragma once
// The report of a calibration fit, in the reports' style (Windows-1252, CR LF): a header naming
// the points file and the .cal, the fit of every degree (residual deviation, degrees of
// freedom, the F-test against the higher degrees) and the degree chosen, the polynomial and its
// limits, then one row per point with its reading, load, fitted force and residual. The console
// gets the same report in ASCII.

#include <string>

#include "calibration/calibration_fit.h"
#include "calibration/calibration_points.h"

namespace korvel {

// The report's records, each ended with CR LF, in Windows-1252. The names are UTF-8 (as the
// command line gives them).
std::string calibration_report(const CalibrationPoints& points, const CalibrationFit& fit,
                               const std::string& points_file, const std::string& cal_file);

}  // namespace korvel
