#pragma once
// The uncertainty budget of the certification figures Itc, Fpico, Fmed5, tq5 and Is (when a
// propellant mass above 0 is given). Each source is a standard uncertainty, propagated to first
// order: a figure's sensitivity to every sample of the thrust curve, dFigure/dF_j, is taken from
// its formula (the trapezoids, the 5 % crossings interpolated between samples, the level that
// follows the peak), and each source moves the samples in its own way:
//   ruido       noise of sd ruido on every sample, samples k apart correlated by rho^k:
//               u^2 = ruido^2 sum_j sum_k g_j g_k rho^|j-k|
//   zero        the tare's error, one offset on every sample: u = u_tara |sum g_j|
//   calibracao  with a .cal, the error of its fitted coefficients a, the same for every sample:
//               dF_j/da_k = z_j^k - z_0^k (z_0 the reading of the tare, whose offset the tare
//               takes away), u^2 = s' cov s with s_k = sum_j g_j (z_j^k - z_0^k)
//   cargas      with a .cal, every reference load off by its standard uncertainty the same way:
//               u = |s . u_cargas|
//   escala      without a .cal, a relative error u_carga % of every force: u = u_carga/100 |sum
//               g_j F_j|
//   resolucao   the step of the readings, uniform and independent from sample to sample:
//               u = resolucao / sqrt(12) sqrt(sum g_j^2)
//   relogio     the sample interval off by relogio ppm, which scales every time: Itc, tq5 and
//               Is move in proportion, Fpico and Fmed5 not; when not given, 100 ppm, what a
//               quartz clock holds, marked as assumed (its term is far below any scale's)
//   massa       the propellant mass, u_massa g, for Is alone
// A source not known (NaN: "nao informada") is left out of the figures it moves, whose u and U
// are then partial and name it (missing); the scale does not move tq5 (a curve scaled by a
// factor crosses 5 % of its peak at the same times). With the source's clock known (taxa_minima)
// the budget adds what its sampling may miss of Itc and Fpico, as bounds beside u.
// Linear to first order: Itc and Is are linear in the samples whatever the noise; Fpico is the
// largest sample, whose expectation under noise lies above the peak once neighbours within a few
// ruido of it compete (a bias of order ruido, which u does not hold); tq5 and Fmed5 move with the
// 5 % crossings, which jump from one pair of samples to another once the noise is not small
// beside the curve's step across them. A figure with another sample within two ruido of where it
// is read (below the peak; of the 5 % level, but the four samples around the crossings) is
// marked nonlinear, and the budget says so.
// The combined standard uncertainty is the root of the sum of the squares (the sources are
// independent of each other); U = k u with k = 2. The class of Itc is certain when Itc - U and
// Itc + U lie in one band; otherwise it is the two classes, "F/G".
// Reads: F, dt, M, cert, unc_in. Writes: unc.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/run.h"

namespace korvel {

// The standard uncertainty of a quartz clock's interval taken when none is given [ppm].
inline constexpr double kQuartzClockPpm = 100;

// dFigure/dF_j for the samples j = first .. first + g.size() - 1 (0-based, F[0] is sample 1);
// every other sample has no effect on the figure.
struct Sensitivity {
  std::size_t first = 0;
  std::vector<double> g;
};

struct Sensitivities {
  Sensitivity Itc, Fpico, It5, tq5, Fmed5;
};

// The sensitivities of the figures c of the curve F (samples dt apart), which has a burn.
Sensitivities sensitivities(std::span<const double> F, double dt, const Certification& c);

// sum_j sum_k g_j g_k rho^|j - k| over the samples of s.
double correlated_sum_of_squares(const Sensitivity& s, double rho);

// The budget of the figures c of the curve F for a motor of propellant mass M [kg]. Without a
// burn every uncertainty is NaN and the class "-".
Uncertainty uncertainty_budget(std::span<const double> F, double dt, double M,
                               const Certification& c, const UncertaintyInputs& in);

// The phase: the budget of the run when the uncertainty file was given; nothing otherwise.
void budget_uncertainty(Run& run);

// What supplies a source the budget did not know (ASCII): the option of korvel importar or the
// data that gives it ("--incerteza-carga PCT ou --calibracao ARQ.cal" for "escala").
const char* source_supply(const std::string& id);

// The sources missing from a partial figure with what supplies each, ASCII:
// "escala (--incerteza-carga PCT ou --calibracao ARQ.cal), massa (--incerteza-massa G)".
std::string missing_sources(const FigureUncertainty& f);

// The class of total impulses from Itc - U to Itc + U: one class when both lie in its band
// (certain), "lower/upper" otherwise ("F/G"); "-" when Itc or U is not a number.
std::string class_across(double Itc, double U, bool& certain);

}  // namespace korvel
