#pragma once
// The motor files (.ric) of the motor design tool: YAML with the tool's Python tags
// (`!!python/tuple` for the version, `!!python/object/apply:...fileTypes` for the type), every
// value in SI units. The format versions 0.3 to 0.6 are read; an older file is brought to the
// newest as the tool brings it (0.3 kept one burn-rate law for the propellant, which becomes
// one pressure range from 0 to 10.342 MPa; the later versions add or drop settings that the
// simulation does not use). A file that is not YAML, that lacks a key or holds a value that
// cannot be is refused with one line naming the file, the line and the key.

#include <string>

#include "design/motor_design.h"

namespace korvel {

// True where the build reads motor files (it was built with yaml-cpp).
bool motor_files_readable();

// Reads and checks the motor file; throws FileError (missing, or refused with the key and why).
MotorDesign read_motor_design(const std::string& path);

// The same from the file's text; path names the file in the messages.
MotorDesign motor_design_from_text(const std::string& text, const std::string& path);

}  // namespace korvel
