#pragma once
// A synthetic firing for the efficiency tests: the chamber pressure stays at 1000 psia
// (68.947 bar) for 1 s through a 6 mm throat, with 10 ms ramps from and to the ambient, sampled
// at 1 kHz from 0 to 1.3 s.

#include <functional>

#include "support/case_folder.h"

namespace korvel {

struct SteadyFiring {
  static constexpr double kPi = 3.14159265358979323846;
  static constexpr double pc = 68.947e5, pa = 101325, dg = 0.006, ag = kPi * dg * dg / 4;
  // The integral of P dt over the burn: the plateau and the two ramps (the ramps' share above
  // the choke is below 1e-4 of it).
  static constexpr double integral = pc * 1.0 + 2 * (pc + pa) / 2 * 0.01;
};

// Writes the firing as the case of dir: its inputs (window 0.1 to 1.12 s, w 1000, nmax 2000) and
// entrada/registro.txt, each sample's thrust thrust(p) of its pressure p, and a propellant mass
// M = Ag * integral(P dt) / (share * cstar) that makes the firing's c* the fraction `share` of
// `cstar`.
void write_steady_firing(const CaseFolder& dir, double cstar, double share,
                         const std::function<double(double p)>& thrust);

}  // namespace korvel
