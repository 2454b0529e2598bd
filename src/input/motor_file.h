#pragma once
// The optional motor file ./entrada/korvel_motor.txt: what the motor file for flight simulators
// needs and a static test cannot measure. One value per line, list-directed: casing diameter
// [mm], casing length [mm], loaded motor mass [kg], delays (one word, "P" for none) and maker (one
// word). Without the file: 0, 0, the propellant mass M, "P" and "korvel". Writes: motor. Throws
// FileError for a file that ends early, an unreadable value or a word with blanks.

#include "core/run.h"

namespace korvel {

void read_motor_file(Run& run);

}  // namespace korvel
