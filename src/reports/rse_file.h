#pragma once
// The motor file ./resultados/<caso>.rse for RockSim and OpenRocket (RockSim's engine XML), the
// thrust curve with the motor's mass as it burns. One <engine> whose attributes give the maker
// (mfg), the designation (code), the casing's diameter and length (dia, len, mm), the loaded and
// the propellant mass (initWt, propWt, g), the delays (numbers separated by commas, or P), the
// certification figures (Itot, avgThrust, peakThrust, burn-time, Isp) and the throat (throatDia,
// mm), with auto-calc-mass and auto-calc-cg 0: the file gives both. Then <comments> and one
// <data> of <eng-data t f m cg/> points: the points of the .eng file with their implied first
// point (0, 0) written, the mass [g] going from initWt down to initWt - propWt in proportion to
// the impulse the points have delivered (trapezoids), the centre of gravity at half the length
// [mm]. The values that a test cannot measure come from ./entrada/korvel_motor.txt as the .eng
// takes them; a loaded mass below the propellant mass is written as the propellant mass (a
// simulator refuses propWt above initWt), with a comment saying so. Texts in ASCII; numbers of
// the points in the shortest form that reads back as the same double.
// Reads: the inputs, cert, motor.

#include <string>
#include <vector>

#include "analysis/curve_points.h"
#include "core/run.h"

namespace korvel {

// The file's text.
std::string rse_text(const Run& run, const std::vector<CurvePoint>& points);

void write_rse_file(const Run& run, const std::vector<CurvePoint>& points);

}  // namespace korvel
