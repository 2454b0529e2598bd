#pragma once
// What one firing can tell of the law it gave. On one firing the c* method sees the exponent n
// only through the change of Kn over the steady samples, P = (Kn rho a c*)^(1/(1-n)): where Kn
// hardly changes, any other cause of a change of pressure (throat erosion, erosive burning, heat
// loss, a grain other than the one given) reads as r proportional to P, n near 1. So:
// - Kn and P over the steady samples, their smallest and largest;
// - explained: R^2 of log10 P on log10 Kn, the share of the pressure's change that the change of
//   Kn explains (the fitted 1 - n is R^2 times the 1 - n of that regression);
// - u_n as the data support it: the regression's u(n) widened for the correlation between
//   neighbouring residuals, by sqrt((1 + rho1)/(1 - rho1)) with rho1 their lag-1 autocorrelation
//   (the effective count of independent samples is N (1 - rho1)/(1 + rho1)); and the same for the
//   n that the regression of log P on log Kn gives, n = 1 - 1/beta, u = u(beta)/beta^2; and the
//   difference between that n and the fitted one (the noise of P and whatever Kn does not
//   explain pull the fitted n toward 1 by (1 - R^2)(1 - n_Kn), so the two bracket it): the
//   largest of the three;
// - the law run forward (forward_pressure) from the web of the first steady sample, at the
//   record's samples, against the measured pressure over the steady samples: the RMS of the
//   difference as a percentage of Pmax.
// The law is not determined by the firing when n >= 1, u_n > 0.1, Kn explains less than half of
// the pressure's change, or the forward RMS passes 5 %; reasons then says why, one text each.

#include <string>
#include <vector>

#include "burnrate/burn_rate.h"

namespace korvel {

inline constexpr double kMostUn = 0.1;          // a larger u_n: not determined
inline constexpr double kLeastExplained = 0.5;  // a smaller share: not determined
inline constexpr double kMostForwardRms = 5;    // [% of Pmax] a larger one: not determined

struct LawCheck {
  double Kn_min = 0, Kn_max = 0;     // over the steady samples
  double P_min = 0, P_max = 0;       // [Pa]
  double explained = 0;              // R^2 of log P on log Kn, 0..1
  double rho1 = 0;                   // lag-1 autocorrelation of the c* fit's residuals
  double effective = 0;              // effective count of independent samples of the fit
  double u_n_fit = 0;                // the fit's u(n) widened for the correlation
  double n_Kn = 0;                   // n = 1 - 1/beta of log P on log Kn
  double u_n_Kn = 0;                 // its uncertainty, widened for its residuals' correlation
  double u_n = 0;                    // the larger of u_n_fit and u_n_Kn
  double forward_rms = 0;            // [% of Pmax]; NaN when n >= 1
  std::vector<std::string> reasons;  // ASCII Portuguese; empty when the law is determined

  bool determined() const { return reasons.empty(); }
};

LawCheck check_law(const FiringResult& r);

}  // namespace korvel
