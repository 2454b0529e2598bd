/*
 * Judges whether one firing's steady samples pin down its fitted law. check_law gathers their
 * logarithms in one pass, gives them to fit_line twice (rate on pressure, then pressure on Kn),
 * replays the law through forward_pressure and turns each failed limit into a text. Samples must
 * stay in time order, since both the residuals' correlation and the forward comparison go by
 * position.
 */
#include "burnrate/law_check.h"

#include <cmath>

#include "burnrate/forward_pressure.h"
#include "burnrate/law_fit.h"
#include "numeric/correctly_rounded.h"
#include "text/number_format.h"

namespace korvel {

namespace {

// The straight line y = b + slope x by least squares, in the points' order.
struct Line {
  double slope = NAN, u_slope = NAN, r2 = NAN;
  double rho1 = NAN;       // lag-1 autocorrelation of the residuals
  double widened = NAN;    // u_slope sqrt((1 + rho1)/(1 - rho1)), rho1 taken as 0 when negative
  double effective = NAN;  // N (1 - rho1)/(1 + rho1)
};

// With fewer than three points or no spread in x the line stays all NaN, which check_law carries
// on to its limits.
Line fit_line(const std::vector<double>& x, const std::vector<double>& y) {
  Line l;
  const std::size_t count = x.size();
  if (count < 3) return l;
  const double N = static_cast<double>(count);
  const auto [xm, ym, Sxx, Sxy, Syy] = centered_sums(x, y);
  if (!(Sxx > 0)) return l;
  l.slope = Sxy / Sxx;
  l.r2 = Syy > 0 ? Sxy * Sxy / (Sxx * Syy) : NAN;
  std::vector<double> e(count);
  double SSE = 0;
  for (std::size_t k = 0; k < count; ++k) {
    e[k] = (y[k] - ym) - l.slope * (x[k] - xm);
    SSE += e[k] * e[k];
  }
  l.u_slope = std::sqrt(SSE / (N - 2) / Sxx);
  double lag = 0;
  for (std::size_t k = 0; k + 1 < count; ++k) lag += e[k] * e[k + 1];
  // An exact fit leaves no residuals, and the test avoids 0/0.
  l.rho1 = SSE > 0 ? lag / SSE : 0;
  // A rho of 0.6 doubles the uncertainty, sqrt(1.6/0.4) = 2, and leaves 200 samples worth 50.
  const double rho = std::fmax(0, l.rho1);
  l.effective = N * (1 - rho) / (1 + rho);
  l.widened = rho < 1 ? l.u_slope * std::sqrt((1 + rho) / (1 - rho)) : HUGE_VAL;
  return l;
}

std::string shown(double x) { return plain_number(x, 3); }

}  // namespace

LawCheck check_law(const FiringResult& r) {
  LawCheck c;
  const CstarMethod& m = r.cstar;
  const LawFit& fit = m.fit;
  std::vector<double> logP, logr, logKn;
  std::size_t first = m.steps.size(), last = 0;
  for (std::size_t k = 0; k < m.steps.size(); ++k) {
    const Step& s = m.steps[k];
    if (!s.steady) continue;
    // The first steady sample seeds the extremes; starting from 0, the minima would stay at 0.
    if (first == m.steps.size()) {
      first = k;
      c.Kn_min = c.Kn_max = s.Kn;
      c.P_min = c.P_max = s.P;
    }
    last = k;
    c.Kn_min = std::fmin(c.Kn_min, s.Kn);
    c.Kn_max = std::fmax(c.Kn_max, s.Kn);
    c.P_min = std::fmin(c.P_min, s.P);
    c.P_max = std::fmax(c.P_max, s.P);
    logP.push_back(cr_log10(s.P) - 6);
    logr.push_back(cr_log10(s.r) + 3);
    logKn.push_back(cr_log10(s.Kn));
  }
  const Line rate = fit_line(logP, logr);
  c.rho1 = rate.rho1;
  c.effective = rate.effective;
  c.u_n_fit = rate.widened;
  const Line by_Kn = fit_line(logKn, logP);
  c.explained = by_Kn.r2;
  // The slope is 1/(1 - n): a slope of 2 gives n = 0.5, and an uncertainty of 0.1 in it becomes
  // 0.1/4 = 0.025 in n.
  c.n_Kn = 1 - 1 / by_Kn.slope;
  c.u_n_Kn = by_Kn.widened / (by_Kn.slope * by_Kn.slope);
  c.u_n = std::fmax(std::fmax(c.u_n_fit, c.u_n_Kn), std::fabs(fit.n - c.n_Kn));
  // fmax drops a NaN operand, so without this line a regression that failed would go unnoticed in
  // u_n.
  if (std::isnan(c.u_n_fit) || std::isnan(c.u_n_Kn)) c.u_n = NAN;

  c.forward_rms = NAN;
  if (fit.n < 1 && first < m.steps.size()) {
    const ForwardLaw law{fit.a_SI, fit.n, m.cstar, m.At};
    // The run also spans unsteady samples between first and last, so that P[k - first] lines up
    // with steps[k]; the sum below skips them.
    const std::vector<double> P = forward_pressure(r.firing.grain, law, m.steps[first].s,
                                                   r.firing.dt, last - first + 1, r.firing.in.pa);
    double sum = 0, count = 0;
    for (std::size_t k = first; k <= last; ++k) {
      if (!m.steps[k].steady) continue;
      const double d = P[k - first] - m.steps[k].P;
      sum += d * d;
      count += 1;
    }
    c.forward_rms = 100 * std::sqrt(sum / count) / r.trace.Pmax;
  }

  // The limits are written as negated passes so that a NaN counts as a failure.
  if (!(fit.n < 1))
    c.reasons.push_back("n = " + shown(fit.n) + " >= 1 (a pressao da lei cresceria sem limite)");
  if (!(c.u_n <= kMostUn))
    c.reasons.push_back("u(n) = " + shown(c.u_n) + ", acima de " + shown(kMostUn));
  if (!(c.explained >= kLeastExplained))
    c.reasons.push_back("a variacao de Kn (de " + shown(c.Kn_min) + " a " + shown(c.Kn_max) +
                        ") explica so " + shown(100 * c.explained) +
                        " % da variacao da pressao (erosao da garganta, queima erosiva, perda de "
                        "calor ou um grao diferente do dado)");
  // The test of n keeps the NaN of a skipped run from adding a second reason.
  if (fit.n < 1 && !(c.forward_rms <= kMostForwardRms))
    c.reasons.push_back("a lei simulada difere da pressao medida em " + shown(c.forward_rms) +
                        " % de Pmax (RMS), mais de " + shown(kMostForwardRms) + " %");
  return c;
}

}  // namespace korvel
