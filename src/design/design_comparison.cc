/*
 * Sets a simulated design beside a measured firing. The run's record and figures are first copied
 * into plain vectors; the simulated curve is then moved so that both thrusts cross 5 % of their
 * own peaks together, and squared differences are summed at the measured samples. The curve
 * helpers keep no state and expect times in increasing order, with as many values as times.
 */
#include "design/design_comparison.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"

namespace korvel {

namespace {

constexpr double kRise = 0.05;

// Relative to the prediction: 200 predicted and 190 measured give -5 %.
double difference(double predicted, double measured) {
  return 100 * (measured - predicted) / predicted;
}

}  // namespace

MeasuredFiring measured_firing(const Run& run) {
  MeasuredFiring m;
  const int n = run.s.t.size();
  // The run's arrays count from 1 and the copies from 0, so sample i lands at index i - 1.
  for (int i = 1; i <= n; ++i) {
    m.t.push_back(run.s.t(i));
    m.F.push_back(run.s.F(i));
  }
  if (run.pc.present)
    for (int i = 1; i <= n; ++i) m.P.push_back(run.pc.Pm(i));
  if (!m.t.empty()) {
    m.t_start = rise_time(m.t, m.F);
    m.t_end = fall_time(m.t, m.F);
  }
  // The window's ends are 1-based and both included, hence the + 1 in the mean: 11 to 20 is 10
  // samples. An empty window leaves Pmax at 0, which compare_design takes as no pressure.
  if (run.win.i_tf >= run.win.i_ti && run.win.i_ti >= 1) {
    if (!m.P.empty()) {
      double sum = 0;
      for (int i = run.win.i_ti; i <= run.win.i_tf; ++i) {
        m.Pmax = std::max(m.Pmax, run.pc.Pm(i));
        sum += run.pc.Pm(i);
      }
      m.Pmed = sum / (run.win.i_tf - run.win.i_ti + 1);
    }
  }
  m.It = run.imp.It;
  m.Fmed = run.ch.Fmed;
  m.Fmax = run.win.Fmax;
  m.tq = run.ch.tq;
  m.M = run.in.M;
  return m;
}

double rise_time(const std::vector<double>& t, const std::vector<double>& F) {
  if (t.empty()) return 0;
  const double level = kRise * *std::max_element(F.begin(), F.end());
  for (std::size_t i = 0; i < F.size(); ++i) {
    if (F[i] >= level) {
      if (i == 0) return t[0];
      // The loop has passed F[i - 1], so it is below level and the divisor is positive. With a
      // peak of 100 N, a step from 0 to 20 N between 0 and 0.01 s crosses 5 N at 0.0025 s.
      return t[i - 1] + (level - F[i - 1]) / (F[i] - F[i - 1]) * (t[i] - t[i - 1]);
    }
  }
  return t.back();
}

double fall_time(const std::vector<double>& t, const std::vector<double>& F) {
  if (t.empty()) return 0;
  const double level = kRise * *std::max_element(F.begin(), F.end());
  for (std::size_t i = F.size(); i-- > 1;) {
    if (F[i - 1] >= level && F[i] < level)
      return t[i - 1] + (F[i - 1] - level) / (F[i - 1] - F[i]) * (t[i] - t[i - 1]);
    // Going backwards, this can be met only at the last sample: the record ends before the thrust
    // has fallen.
    if (F[i] >= level) break;
  }
  return t.back();
}

double curve_at(const std::vector<double>& t, const std::vector<double>& v, double x) {
  // This test also ensures that lower_bound finds a point, so t[j] below is valid.
  if (t.empty() || x < t.front() || x > t.back()) return 0;
  const auto after = std::lower_bound(t.begin(), t.end(), x);
  const std::size_t j = static_cast<std::size_t>(after - t.begin());
  if (j == 0 || t[j] == x) return v[j];
  return v[j - 1] + (v[j] - v[j - 1]) * (x - t[j - 1]) / (t[j] - t[j - 1]);
}

double burning_end(const DesignSimulation& s) {
  for (std::size_t i = s.t.size(); i-- > 0;)
    if (s.burning[i] > 0) return s.t[i];
  return s.t.front();
}

DesignComparison compare_design(const DesignSimulation& s, const MeasuredFiring& m) {
  DesignComparison c;
  c.t5_predicted = rise_time(s.t, s.F);
  c.t5_measured = rise_time(m.t, m.F);
  // A simulated rise at 0.01 s and a measured one at 0.51 s give a shift of 0.5 s.
  c.shift = c.t5_measured - c.t5_predicted;
  for (double t : s.t) c.t.push_back(t + c.shift);
  c.pressure = !m.P.empty() && m.Pmax > 0;  // a pressure that never rose is no measurement
  // The simulated thrust is zero at ignition and full at the first step: the curves are
  // compared from there.
  c.t_from = std::max(m.t_start, c.t.size() > 1 ? c.t[1] : c.t.front());
  c.t_to = std::min(m.t_end, burning_end(s) + c.shift);
  double sum_F = 0, sum_P = 0;
  for (std::size_t i = 0; i < m.t.size(); ++i) {
    if (m.t[i] < c.t_from || m.t[i] > c.t_to) continue;
    ++c.samples;
    const double dF = m.F[i] - curve_at(c.t, s.F, m.t[i]);
    sum_F += dF * dF;
    if (c.pressure) {
      const double dP = m.P[i] - curve_at(c.t, s.P, m.t[i]);
      sum_P += dP * dP;
    }
  }
  // With no sample in the common window, both RMS values stay 0.
  if (c.samples > 0) {
    c.rms_F = m.Fmax > 0 ? 100 * std::sqrt(sum_F / c.samples) / m.Fmax : 0;
    if (c.pressure) c.rms_P = 100 * std::sqrt(sum_P / c.samples) / m.Pmax;
  }
  const double Isp = m.M > 0 ? m.It / (m.M * kGo) : 0;
  // Entries without a fifth value are known by default; Isp needs the propellant mass.
  c.figures = {{"It", "N.s", s.It, m.It},
               {"Fmed", "N", s.Fmed, m.Fmed},
               {"Fmax", "N", s.Fmax, m.Fmax},
               {"tq", "s", s.tq, m.tq},
               {"Pmax", "MPa", s.Pmax / 1e6, m.Pmax / 1e6, c.pressure},
               {"Pmed", "MPa", s.Pmed / 1e6, m.Pmed / 1e6, c.pressure},
               {"Isp", "s", s.Isp, Isp, m.M > 0}};
  for (ComparedFigure& f : c.figures)
    if (f.known) f.difference = difference(f.predicted, f.measured);
  return c;
}

}  // namespace korvel
