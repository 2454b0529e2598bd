#pragma once
// The ideal rocket of a propellant (infinite-area chamber): the chamber's equilibrium at its
// pressure and the reactants' enthalpy, then the isentropic expansion to the throat (where the
// flow reaches the speed of sound) and to the exit, either keeping the equilibrium (shifting)
// or with the chamber's composition (frozen).

#include <string>

#include "thermo/equilibrium.h"

namespace korvel {

inline constexpr double kStandardGravity = 9.80665;  // m/s2, for Isp in seconds

struct NozzleExit {
  bool by_pressure = false;  // false: area ratio given
  double value = 0;          // Ae/At, or the exit pressure in Pa
};

struct RocketStation {
  bool computed = false;
  std::string why_not;  // when not computed: why (a frozen condensed species out of its data)
  EquilibriumState state;
  double velocity = 0;    // m/s
  double area_ratio = 0;  // A/At
};

struct RocketResult {
  bool frozen = false;
  RocketStation chamber, throat, exit;
  double cstar = 0;       // m/s (throat computed)
  double cf_vacuum = 0;   // exit computed
  double isp_vacuum = 0;  // m/s
  double exit_pressure() const { return exit.state.p; }
  // Cf and Isp (m/s) at the ambient pressure pa (Pa), the nozzle flowing full.
  double cf(double pa) const;
  double isp(double pa) const;
};

// Throws CaseError when the equilibrium fails or the exit is impossible (an area ratio below 1,
// an exit pressure at or above the throat's).
RocketResult ideal_rocket(const ProductSystem& sys, double chamber_pressure, const NozzleExit& exit,
                          bool frozen);

}  // namespace korvel
