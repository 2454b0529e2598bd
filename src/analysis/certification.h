#pragma once
// Certification figures of a thrust curve, by the rule of the bodies that certify motors: the
// burn lasts from the first time the thrust rises above 5 % of its peak to the last time it falls
// below it (crossings interpolated linearly between samples); the average thrust is the impulse
// inside that window over its duration; the class and the specific impulse come from the impulse
// of the whole curve, the contiguous burn from the last zero sample before the rise to the first
// zero sample after the fall (or the record's ends). A zero sample is one with F <= 0.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/run.h"

namespace korvel {

inline constexpr double kBurnShare = 0.05;  // the burn stands above this share of the peak

// The figures of the samples F (F[0] is sample 1 at t = 0, one every dt seconds) for a motor of
// propellant mass M [kg]. Without a burn (no sample above 0, or a peak that is not finite) every
// figure but the peak is NaN and the class is "-   ".
Certification certify(std::span<const double> F, double dt, double M);

// The certification phase: the figures of the whole record. Reads: F, dt, M. Writes: cert.
void certify_motor(Run& run);

// "K360": the class letter and the average thrust rounded to an integer; the letter alone when
// the average cannot be rounded, "-" for a curve without a class.
std::string designation(const Certification& c);

// "1281K360": the same with the total impulse rounded to an integer in front, when it can be.
std::string full_designation(const Certification& c);

}  // namespace korvel
