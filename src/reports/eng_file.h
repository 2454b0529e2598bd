#pragma once
// The motor file ./resultados/<caso>.eng for flight simulators (RASP format): comment lines
// beginning with ";" (title, case, program, and where the values that a test cannot measure
// come from), the header line of seven fields separated by single blanks (designation, casing
// diameter and length in mm, delays, propellant and loaded mass in kg, maker), then one line of
// time and thrust per point of the whole curve, from ignition, the last with thrust 0. Numbers
// are plain decimals; texts from the case file are written in ASCII letters, which every
// simulator reads.
// Reads: the inputs, F, dt, cert, motor.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/curve_points.h"
#include "core/output.h"
#include "core/run.h"

namespace korvel {

void write_eng_file(const Run& run, Output& log);
// The same with the points of the curve already chosen (eng_curve_points with run.cert).
void write_eng_file(const Run& run, Output& log, const std::vector<CurvePoint>& points);

// The points of the whole thrust curve that the file carries, for the figures cert of the curve.
// Reads: F, dt.
std::vector<CurvePoint> eng_curve_points(const Run& run, const Certification& cert);

// A point's time and thrust as the file prints them, without the blanks before them: the time
// with enough decimals for every sample interval dt to show, the thrust with three.
std::string eng_time_text(double t, double dt);
std::string eng_thrust_text(double F);

// How many decimals the time takes for every sample interval dt to show: 3 (milliseconds) at
// the least, 9 at the most. The submission files write their times with as many.
int time_decimals(double dt);

// The text with its Windows-1252 accented letters as plain letters and any other byte outside
// printable ASCII as "?".
std::string ascii_text(std::string_view text);

}  // namespace korvel
