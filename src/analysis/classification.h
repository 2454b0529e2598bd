#pragma once
// Motor class by total impulse: the band lower < It <= upper of the classes 1/8A .. N, with the
// doubling carried on by O .. Z above 20480 N.s. Reads: It. Writes: classe.

#include <cstdint>
#include <optional>
#include <string>

#include "core/output.h"
#include "core/run.h"

namespace korvel {

void classify_motor(Run& run, Output& log);

// The class of a total impulse [N.s], padded with blanks to four characters ("F   ", "1/8A").
// "-   " when no band applies: It of 0 or below, above Z's bound, or not a number.
std::string motor_class(double It);

// The class of a total impulse with its band: lower < It <= upper [N.s]; NaN bounds and "-   "
// when no band applies.
struct ClassBand {
  std::string classe;
  double lower;
  double upper;
};
ClassBand class_band(double It);

// Fmed [N] rounded to the nearest integer, halves away from zero (add 0.5, or -0.5 when Fmed is
// negative, and truncate). Empty when Fmed is not a number or the result leaves the 32-bit range.
std::optional<int32_t> designation_number(double Fmed);

}  // namespace korvel
