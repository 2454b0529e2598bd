#pragma once
// The optional motor file ./entrada/korvel_motor.txt: what the motor file for flight simulators
// needs and a static test cannot measure. One value per line, list-directed: casing diameter
// [mm], casing length [mm], loaded motor mass [kg], delays (one word, "P" for none) and maker (one
// word). Without the file: 0, 0, the propellant mass M, "P" and "korvel". Then, each optional
// (the file may end before any), what the submission files need: the operator (a text), the
// casing code, the propellant type, the date and the time of day of the firing (one word each),
// the site's elevation [m], the motor's temperature [C], the motor's mass after the firing [kg],
// the site's atmospheric pressure [kPa] and the motor type (single-use, reloadable or hybrid).
// "*" on any line stands for a value not known (the default for the five first; the motor is
// then given only when all five are). Writes: motor. Throws FileError for a file that ends
// early, an unreadable value, a word with blanks, a pressure not above 0 or another motor type.

#include <string>

#include "core/run.h"

namespace korvel {

void read_motor_file(Run& run);

// The file's fifteen lines for the motor's fields, "*" for each not known (a text "" or a number
// NaN), each with its comment, ended with CR LF: what read_motor_file reads back. The site's
// pressure is written in kPa.
std::string motor_file_text(const MotorFile& m);

}  // namespace korvel
