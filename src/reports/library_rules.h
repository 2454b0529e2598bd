#pragma once
// The rules by which the public thrust-curve library's parsers take an uploaded motor file, so
// that korvel writes none it would refuse. Each check gives the first rule the text breaks, in
// Portuguese ("" when it breaks none).
//
// .eng: comment lines begin with ';'; the first other line has exactly 7 fields (name, diameter
// mm, length mm, delays as d-d-d or P, propellant kg, total kg, maker) with diameter and length
// >= 1, propellant >= 0.0001 and total >= 0.001; every later line that is not a comment holds
// exactly 2 numbers, the first time > 0, each time more than 1e-5 s after the one before,
// thrust >= 0, the last thrust 0; only comments after the last point.
// .rse: the root engine-database with exactly one child engine-list holding one engine, which
// holds only data and comments; dia, len >= 1 (mm), initWt >= 1, propWt >= 0.1 (g), Type one of
// single-use, reloadable, hybrid; each eng-data t more than 5e-5 s after the one before, f >= 0.
// Both: every number a plain decimal (digits, at most one point, a leading minus; no exponent).

#include <string>
#include <string_view>

namespace korvel {

// A plain decimal: an optional '-', digits with at most one '.', at least one digit.
bool plain_decimal(std::string_view text);

// Delays as the library takes them: "P" (plugged), or whole seconds "d-d-d" (one or more
// numbers, each of digits, one '-' between two).
bool delays_field(std::string_view d);

std::string eng_fault(std::string_view text);

// The same check fed one line at a time (with or without its line end), for a file written in
// pieces.
class EngCheck {
 public:
  void line(std::string_view line);
  // The first rule broken so far, or at the end ("" when none).
  std::string fault() const;

 private:
  std::string fault_;
  bool header_ = false;
  long number_ = 0;
  int points_ = 0;
  double last_t_ = 0, last_F_ = -1;
};
std::string rse_fault(std::string_view text);

}  // namespace korvel
