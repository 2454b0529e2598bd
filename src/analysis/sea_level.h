#pragma once
// The certification figures corrected to sea level. A motor fired where the air is thinner than
// at sea level pushes its exit area against less pressure, so its thrust there is larger by
// (p0 - p_site) A_e: at p0 = 101.325 kPa it would give F + (p_site - p0) A_e. The shift holds
// over the burn, from the 5 % rise to the 5 % fall, so every impulse moves by (p_site - p0) A_e
// tq5, and the average and the peak thrust by (p_site - p0) A_e. The site's pressure is the one
// the motor file gives, or else the standard atmosphere's at the motor file's altitude; the exit
// area is pi De^2 / 4 of the case file's De.
// Reads: motor, De, cert, M. Writes: sea.

#include "core/run.h"

namespace korvel {

inline constexpr double kSeaLevelPressure = 101325;      // p0 [Pa]
inline constexpr double kStandardAtmosphereTop = 11000;  // the troposphere's top [m]

// The pressure of the standard atmosphere (1976) at an elevation z of 0 to 11,000 m above sea
// level [Pa]: p0 (1 - L h / T0)^(g0 M0 / (R* L)) at the geopotential altitude h = r0 z / (r0 + z),
// L = 0.0065 K/m, T0 = 288.15 K, exponent 5.255877, r0 = 6,356,766 m; NaN outside.
double standard_atmosphere_pressure(double altitude);

// The phase. Without a site pressure, an altitude in the standard atmosphere's range, an exit
// diameter above 0 or a burn, sea.present stays false.
void correct_to_sea_level(Run& run);

}  // namespace korvel
