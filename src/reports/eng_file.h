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

#include "core/output.h"
#include "core/run.h"

namespace korvel {

void write_eng_file(const Run& run, Output& log);

// The text with its Windows-1252 accented letters as plain letters and any other byte outside
// printable ASCII as "?".
std::string ascii_text(std::string_view text);

}  // namespace korvel
