#pragma once
// The design fitted to its firing: the burn-rate law (a and n of each pressure range the firing
// covers, or one range over the firing's pressures), the c* efficiency and the nozzle's
// efficiency, such that the simulated P(t) and F(t), aligned at their 5 % rise, come nearest the
// measured ones in least squares over the burn window (each residual over the measured peak;
// Levenberg-Marquardt on the rate at a reference pressure, n, and the logarithms of the
// efficiencies). The c* efficiency scales c*, so it enters the tool's file as T x eta^2 in
// every range. The simulated propellant is the design's grain, whose last sliver stays unburnt:
// the mass the fit burns is the design's less that sliver.
// What the firing cannot determine keeps the design's value with a note: n on a near-neutral
// grain (Kn varies by less than 5 % over the burn) or with a standard error above 0.05; n and
// the c* efficiency when the pressure was not measured.

#include <string>
#include <vector>

#include "design/design_comparison.h"
#include "input/motor_design.h"

namespace korvel {

struct DesignFit {
  MotorDesign fitted;                         // the design with the fitted law and efficiencies
  std::vector<std::size_t> tabs;              // the fitted tabs of `fitted` (indices)
  double eta_cstar = 1;                       // c* efficiency against the design's T
  double efficiency = 1;                      // the nozzle's efficiency
  bool n_fitted = true;                       // false: n kept from the design
  bool eta_cstar_fitted = true;               // false: kept at 1
  std::vector<std::string> notes;             // ASCII, one phrase each: what was kept and why
  double rms_F_before = 0, rms_P_before = 0;  // % of the measured peaks, the design
  double rms_F_after = 0, rms_P_after = 0;    // the fitted design
  int iterations = 0;
  double sliver = 0;  // kg left unburnt by the fitted design
};

// Throws CaseError when the firing gives nothing to fit (no burn window).
DesignFit fit_design(const MotorDesign& design, const MeasuredFiring& m, bool one_tab);

}  // namespace korvel
