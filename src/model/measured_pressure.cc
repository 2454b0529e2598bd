#include "model/measured_pressure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/level_crossings.h"
#include "model/correlations.h"
#include "model/nozzle.h"

namespace korvel {

namespace {

constexpr double kActionShare = 0.10;  // the pressure acts above this share of its peak

double time_of(int32_t i, double dt) { return static_cast<double>(i - 1) * dt; }

// Trapezoids of y over the samples from..to (1-based).
double trapezoid(const Series& y, double dt, int32_t from, int32_t to) {
  double sum = 0;
  for (int32_t i = from + 1; i <= to; ++i) sum += (y(i - 1) + y(i)) * (0.5 * dt);
  return sum;
}

// Linear value at time t of the samples y.
double value_at(std::span<const double> y, double dt, double t) {
  const double k = t / dt;
  const auto j =
      static_cast<std::size_t>(std::min(std::floor(k), static_cast<double>(y.size() - 1)));
  if (j + 1 >= y.size()) return y[j];
  const double u = k - static_cast<double>(j);
  return y[j] + u * (y[j + 1] - y[j]);
}

std::span<const double> span_of(const Series& y) {
  return {y.data(), static_cast<std::size_t>(y.size())};
}

}  // namespace

double median(std::vector<double>& values) {
  if (values.empty()) return NAN;
  const std::size_t n = values.size();
  const auto mid = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(values.begin(), mid, values.end());
  if (n % 2 == 1) return *mid;
  const double upper = *mid;
  const double lower = *std::max_element(values.begin(), mid);
  return 0.5 * (lower + upper);
}

double integral_between(std::span<const double> y, double dt, double ta, double tb) {
  const auto first = static_cast<std::size_t>(std::ceil(ta / dt));  // first sample after ta
  const auto last = static_cast<std::size_t>(std::floor(tb / dt));  // last sample before tb
  if (first > last) return (tb - ta) * 0.5 * (value_at(y, dt, ta) + value_at(y, dt, tb));
  double sum = (static_cast<double>(first) * dt - ta) * 0.5 * (value_at(y, dt, ta) + y[first]);
  for (std::size_t k = first + 1; k <= last; ++k) sum += (y[k - 1] + y[k]) * (0.5 * dt);
  sum += (tb - static_cast<double>(last) * dt) * 0.5 * (y[last] + value_at(y, dt, tb));
  return sum;
}

double best_shift(std::span<const double> a, std::span<const double> b, std::size_t first,
                  std::size_t last, int32_t most, std::size_t stride) {
  // The mean square difference of every shift, the shifts innermost so that b is read in order.
  const auto shifts = static_cast<std::size_t>(2 * most + 1);
  std::vector<double> sum(shifts, 0.0);
  std::vector<std::size_t> count(shifts, 0);
  const auto size = static_cast<std::ptrdiff_t>(b.size());
  for (std::size_t i = first; i <= last; i += stride) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(-most, -at);
    const std::ptrdiff_t hi = std::min<std::ptrdiff_t>(most, size - 1 - at);
    for (std::ptrdiff_t k = lo; k <= hi; ++k) {
      const double d = a[i] - b[static_cast<std::size_t>(at + k)];
      sum[static_cast<std::size_t>(k + most)] += d * d;
      ++count[static_cast<std::size_t>(k + most)];
    }
  }
  const auto misfit = [&](int32_t k) {
    const auto j = static_cast<std::size_t>(k + most);
    return count[j] > 0 ? sum[j] / static_cast<double>(count[j])
                        : std::numeric_limits<double>::infinity();
  };
  int32_t best = 0;
  double e_best = misfit(0);
  for (int32_t k = -most; k <= most; ++k) {
    const double e = misfit(k);
    if (e < e_best) {
      e_best = e;
      best = k;
    }
  }
  if (best == -most || best == most) return best;
  const double e_minus = misfit(best - 1), e_plus = misfit(best + 1);
  const double curvature = e_minus - 2 * e_best + e_plus;
  if (!(curvature > 0)) return best;
  return best + 0.5 * (e_minus - e_plus) / curvature;
}

double model_cstar(int32_t propellant, double P) {
  const Properties y = product_properties(propellant, Log10P(P));  // one log10 for the four
  return P / (ideal_mass_flow(1.0, 1.0, P, y.Gamma, y.R, y.T0) * (1 + y.Xc));
}

namespace {

// The pressure's peaks and means, and its action time above 10 % of its peak.
void peaks_and_action(const Run& run, MeasuredPressure& m) {
  const Inputs& in = run.in;
  const Series& Pm = run.pc.Pm;
  const Series& P0 = run.s.P0;
  const double dt = run.rec.dt;
  const int32_t nc = run.rec.nc;
  const int32_t a = run.win.i_ti, b = run.win.i_tf;

  double Pm_record_max = -std::numeric_limits<double>::infinity();
  for (int32_t i = 1; i <= nc; ++i) Pm_record_max = std::max(Pm_record_max, Pm(i));
  m.never_rises = !(Pm_record_max > 1.5 * in.pa);

  m.Pmax_m = m.tPmax_m = m.P0max = NAN;
  for (int32_t i = a; i <= b; ++i) {
    if (!(Pm(i) <= m.Pmax_m)) {
      m.Pmax_m = Pm(i);
      m.tPmax_m = time_of(i, dt);
    }
    if (!(P0(i) <= m.P0max)) m.P0max = P0(i);
  }
  m.Pmed_m = trapezoid(Pm, dt, a, b) / (static_cast<double>(b - a) * dt);
  m.Pmed5_m = run.cert.burn ? integral_between(span_of(Pm), dt, run.cert.t_rise, run.cert.t_fall) /
                                  run.cert.tb
                            : NAN;
  const double level = kActionShare * m.Pmax_m;
  m.t10i = m.t10f = m.ta_p = NAN;
  if (m.Pmax_m > 0) {
    const LevelCrossings x = level_crossings(span_of(Pm), dt, level);
    m.t10i = x.t_rise;
    m.t10f = x.t_fall;
    m.ta_p = x.t_fall - x.t_rise;
  }
}

// The characteristic velocity and the thrust coefficient of the measured pressure, against the
// model's.
void efficiencies(const Run& run, MeasuredPressure& m) {
  const Inputs& in = run.in;
  const Series& Pm = run.pc.Pm;
  const Series& F = run.s.F;
  const Series& P0 = run.s.P0;
  const double dt = run.rec.dt;
  const double Ag = run.ch.Ag;
  const int32_t a = run.win.i_ti, b = run.win.i_tf;

  // The integral over the intervals that It sums, so that Cf_m * cstar_m = It / M exactly.
  m.Pm_integral = trapezoid(Pm, dt, std::max(a - 1, 1), b);
  m.cstar_m = Ag * m.Pm_integral / in.M;
  double cstar_sum = 0;
  for (int32_t i = a; i <= b; ++i) cstar_sum += model_cstar(in.propellant, Pm(i));
  m.cstar_t = cstar_sum / static_cast<double>(b - a + 1);
  m.eta_cstar = m.cstar_m / m.cstar_t;
  m.Cf_m = run.imp.It / (Ag * m.Pm_integral);
  m.Cf_model = trapezoid(F, dt, a, b) / (Ag * trapezoid(P0, dt, a, b));
  m.eta_Cf = m.Cf_m / m.Cf_model;
}

// Sample by sample over the window samples whose Pm is above 10 % of its peak: the medians of
// the thrust coefficients and of the model's pressure over the measured, its extremes and RMS.
void sample_ratios(const Run& run, MeasuredPressure& m) {
  const Series& Pm = run.pc.Pm;
  const Series& F = run.s.F;
  const Series& P0 = run.s.P0;
  const double Ag = run.ch.Ag;
  const int32_t a = run.win.i_ti, b = run.win.i_tf;
  const double level = kActionShare * m.Pmax_m;

  std::vector<double> Cf_m, Cf_model, ratio;
  double square_sum = 0;
  for (int32_t i = a; i <= b; ++i) {
    if (!(Pm(i) > level)) continue;
    Cf_m.push_back(F(i) / (Pm(i) * Ag));
    Cf_model.push_back(F(i) / (P0(i) * Ag));
    ratio.push_back(P0(i) / Pm(i));
    const double e = (P0(i) - Pm(i)) / Pm(i);
    square_sum += e * e;
  }
  m.n_above = static_cast<int32_t>(ratio.size());
  m.rms = std::sqrt(square_sum / static_cast<double>(ratio.size()));
  m.ratio_min = ratio.empty() ? NAN : *std::min_element(ratio.begin(), ratio.end());
  m.ratio_max = ratio.empty() ? NAN : *std::max_element(ratio.begin(), ratio.end());
  m.ratio_med = median(ratio);
  m.Cf_m_med = median(Cf_m);
  m.Cf_model_med = median(Cf_model);
  m.Pmax_ratio = m.P0max / m.Pmax_m;
}

// The shift of Pm that best aligns it with P0 [s].
double lag_of(const Run& run) {
  const double dt = run.rec.dt;
  const int32_t a = run.win.i_ti, b = run.win.i_tf;
  // Shifts up to a quarter of the window, at most one second; a long window is sampled sparsely
  // so that the search stays near 2e7 differences.
  if (!(b > a)) return NAN;
  const auto most = static_cast<int32_t>(std::min<double>((b - a) / 4, std::floor(1.0 / dt)));
  const double work = static_cast<double>(b - a + 1) * (2.0 * most + 1);
  const auto stride = static_cast<std::size_t>(std::max(1.0, std::ceil(work / 2e7)));
  return best_shift(span_of(run.s.P0), span_of(run.pc.Pm), static_cast<std::size_t>(a - 1),
                    static_cast<std::size_t>(b - 1), most, stride) *
         dt;
}

}  // namespace

void measure_pressure(Run& run) {
  if (!run.pc.present) return;
  MeasuredPressure& m = run.mp;
  peaks_and_action(run, m);
  efficiencies(run, m);
  sample_ratios(run, m);
  m.lag = lag_of(run);
  m.Cf_implausible = !(m.Cf_m >= 0.8 && m.Cf_m <= 2.2);
  m.cstar_implausible = !(m.eta_cstar >= 0.5 && m.eta_cstar <= 1.15);
}

}  // namespace korvel
