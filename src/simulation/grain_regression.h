#pragma once
// The shape of a grain after its burning surfaces have receded by a depth x (m): the burning
// area, the propellant volume left and the web left. A BATES grain burns from its core outwards
// and from each end that is not inhibited inwards; an end burner from its aft face; a rod and
// tube from the tube's bore outwards, the rod's outside inwards (down to its support) and the
// ends that are not inhibited. A part whose web is gone burns no more.

#include "input/motor_design.h"

namespace korvel {

struct GrainState {
  double area = 0;    // burning area, m2
  double volume = 0;  // propellant left, m3
  double web = 0;     // smallest distance still to burn through, m (0 when burnt out)
};

GrainState grain_at(const DesignGrain& g, double x);

// The number of the grain's flat ends that burn (0, 1 or 2).
int burning_ends(const DesignGrain& g);

}  // namespace korvel
