#pragma once
// The motor files (.ric) of the motor design tool: YAML with the tool's Python tags
// (`!!python/tuple` for the version, `!!python/object/apply:...fileTypes` for the type), every
// value in SI units. The format versions 0.3 to 0.6 are read; an older file is brought to the
// newest as the tool brings it (0.3 kept one burn-rate law for the propellant, which becomes
// one pressure range from 0 to 10.342 MPa; the later versions add or drop settings that the
// simulation does not use). A file that is not YAML, that lacks a key or holds a value that
// cannot be is refused with one line naming the file, the line and the key.

#include <string>

#include "input/motor_design.h"

namespace korvel {

// True where the build reads motor files (it was built with yaml-cpp).
bool motor_files_readable();

// Reads and checks the motor file; throws FileError (missing, or refused with the key and why).
MotorDesign read_motor_design(const std::string& path);

// The same from the file's text; path names the file in the messages.
MotorDesign motor_design_from_text(const std::string& text, const std::string& path);

// The motor file of a fitted design, as the tool opens it: the original file's settings, grains
// and nozzle as they stand in it (the text of every value kept), the fitted nozzle efficiency
// and propellant tabs, and beside `data` the key `korvel` (the c* efficiency, the design's T of
// each tab and its nozzle efficiency), which the tool does not read. A 0.3 file becomes a 0.4
// one (tabs, and the igniter pressure that version keeps); any other keeps its version. Numbers
// as YAML 1.1 reads a float (1.0e-05, 3500.0), every one reading back as the same double; LF
// line ends, as the tool writes.
std::string fitted_ric_text(const std::string& original_text, const std::string& path,
                            const MotorDesign& fitted);

// A number as YAML 1.1 reads a float: the shortest form that reads back as the same double,
// with a point in its digits.
std::string ric_number(double x);

}  // namespace korvel
