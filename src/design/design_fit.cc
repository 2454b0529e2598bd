#include "design/design_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "numeric/correctly_rounded.h"
#include "simulation/motor_simulation.h"

namespace korvel {

namespace {

constexpr double kNeutral = 1.05;  // Kn max / min under which n is not determined
constexpr double kMostSdN = 0.05;  // standard error of n above which it is not determined
constexpr int kMostIterations = 80;
constexpr int kFitSteps = 2000;  // the fit's simulation takes at least this many steps

// What the parameters are.
struct Layout {
  std::vector<std::size_t> tabs;  // fitted tabs
  std::vector<double> P_ref;      // each one's reference pressure, Pa
  bool fit_n = true;
  bool fit_eta = true;
};

struct Problem {
  MotorDesign base;  // the design (one tab already made in one-tab mode)
  const MeasuredFiring* m = nullptr;
  Layout layout;
  std::vector<double> T0;  // the design's T of each tab
  double efficiency0 = 1;
  std::vector<std::size_t> samples;  // measured samples of the burn window
  bool pressure = false;
};

double ten_to(double x) { return cr_pow(10, x); }

MotorDesign with_parameters(const Problem& p, const std::vector<double>& x) {
  MotorDesign d = p.base;
  std::size_t k = 0;
  for (std::size_t j = 0; j < p.layout.tabs.size(); ++j) {
    PropellantTab& t = d.propellant.tabs[p.layout.tabs[j]];
    const double rate = ten_to(x[k++]);
    if (p.layout.fit_n) t.n = x[k++];
    t.a = rate / cr_pow(p.layout.P_ref[j], t.n);
  }
  const double eta = p.layout.fit_eta ? ten_to(x[k++]) : 1;
  for (std::size_t i = 0; i < d.propellant.tabs.size(); ++i)
    d.propellant.tabs[i].T = p.T0[i] * eta * eta;
  d.nozzle.efficiency = p.efficiency0 * ten_to(x[k++]);
  return d;
}

double curve_shifted(const DesignSimulation& s, const std::vector<double>& v, double shift,
                     double x) {
  return curve_at(s.t, v, x - shift);
}

// The residuals of a design: thrust over the measured Fmax, then pressure over Pmax.
std::vector<double> residuals(const Problem& p, const MotorDesign& d) {
  const MeasuredFiring& m = *p.m;
  std::vector<double> r;
  DesignSimulation s;
  try {
    s = simulate_design(d);
  } catch (const CaseError&) {
    return r;  // empty: no such motor
  }
  const double shift = rise_time(m.t, m.F) - rise_time(s.t, s.F);
  // The curves are compared where both run; the end of the burn, which a step cannot place
  // finer than itself, enters as the time the last web is gone, weighed as a tenth of the
  // samples.
  const double start = (s.t.size() > 1 ? s.t[1] : 0) + shift;
  const double end = std::min(burning_end(s) + shift, m.t_end);
  r.reserve(p.samples.size() * 2 + 1);
  for (std::size_t i : p.samples)
    r.push_back(m.t[i] >= start && m.t[i] <= end
                    ? (curve_shifted(s, s.F, shift, m.t[i]) - m.F[i]) / m.Fmax
                    : 0);
  if (p.pressure)
    for (std::size_t i : p.samples)
      r.push_back(m.t[i] >= start && m.t[i] <= end
                      ? (curve_shifted(s, s.P, shift, m.t[i]) - m.P[i]) / m.Pmax
                      : 0);
  const double weight = std::sqrt(0.1 * static_cast<double>(p.samples.size()));
  r.push_back(weight * (s.t_out + shift - m.t_end) / (m.t_end - m.t_start));
  return r;
}

double cost_of(const std::vector<double>& r) {
  if (r.empty()) return std::numeric_limits<double>::infinity();
  double c = 0;
  for (double v : r) c += v * v;
  return c;
}

// Solves A x = b (n by n, row-major) by Gaussian elimination with partial pivoting; false when
// singular.
bool solve(std::vector<double> A, std::vector<double> b, std::size_t n, std::vector<double>& x) {
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(A[r * n + c]) > std::fabs(A[pivot * n + c])) pivot = r;
    if (!(std::fabs(A[pivot * n + c]) > 0)) return false;
    for (std::size_t k = 0; k < n; ++k) std::swap(A[c * n + k], A[pivot * n + k]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = A[r * n + c] / A[c * n + c];
      for (std::size_t k = c; k < n; ++k) A[r * n + k] -= f * A[c * n + k];
      b[r] -= f * b[c];
    }
  }
  x.assign(n, 0);
  for (std::size_t c = n; c-- > 0;) {
    double v = b[c];
    for (std::size_t k = c + 1; k < n; ++k) v -= A[c * n + k] * x[k];
    x[c] = v / A[c * n + c];
  }
  return true;
}

struct Bounds {
  std::vector<double> lo, hi;
};

struct Solved {
  std::vector<double> x;
  double cost = 0;
  int iterations = 0;
  std::vector<double> JtJ;  // at the solution
  std::size_t residuals = 0;
};

Solved levenberg_marquardt(const Problem& p, std::vector<double> x, const Bounds& b) {
  const std::size_t n = x.size();
  std::vector<double> r = residuals(p, with_parameters(p, x));
  double cost = cost_of(r);
  double lambda = 1e-3;
  Solved out;
  for (int it = 0; it < kMostIterations; ++it) {
    out.iterations = it + 1;
    // Central differences over a step that spans several simulation steps' worth of change.
    std::vector<std::vector<double>> J(n);
    bool broken = false;
    for (std::size_t k = 0; k < n; ++k) {
      const double h = 1e-4;
      std::vector<double> up = x, down = x;
      up[k] += h;
      down[k] -= h;
      const std::vector<double> ru = residuals(p, with_parameters(p, up));
      const std::vector<double> rd = residuals(p, with_parameters(p, down));
      if (ru.size() != r.size() || rd.size() != r.size()) {
        broken = true;
        break;
      }
      J[k].resize(r.size());
      for (std::size_t i = 0; i < r.size(); ++i) J[k][i] = (ru[i] - rd[i]) / (2 * h);
    }
    if (broken) break;
    std::vector<double> A(n * n, 0), g(n, 0);
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t c = 0; c < n; ++c) {
        double s = 0;
        for (std::size_t i = 0; i < r.size(); ++i) s += J[a][i] * J[c][i];
        A[a * n + c] = s;
      }
      double s = 0;
      for (std::size_t i = 0; i < r.size(); ++i) s += J[a][i] * r[i];
      g[a] = -s;
    }
    out.JtJ = A;
    out.residuals = r.size();
    bool accepted = false;
    double gain = 0, step = 0;
    while (lambda < 1e12) {
      std::vector<double> D = A, delta;
      for (std::size_t a = 0; a < n; ++a) D[a * n + a] += lambda * std::max(A[a * n + a], 1e-12);
      if (!solve(D, g, n, delta)) {
        lambda *= 4;
        continue;
      }
      std::vector<double> trial = x;
      step = 0;
      for (std::size_t a = 0; a < n; ++a) {
        trial[a] = std::clamp(x[a] + delta[a], b.lo[a], b.hi[a]);
        step = std::max(step, std::fabs(trial[a] - x[a]));
      }
      const std::vector<double> rt = residuals(p, with_parameters(p, trial));
      const double ct = cost_of(rt);
      if (ct < cost) {
        gain = cost - ct;
        x = trial;
        r = rt;
        cost = ct;
        lambda = std::max(lambda / 3, 1e-12);
        accepted = true;
        break;
      }
      lambda *= 4;
    }
    if (!accepted || gain <= 1e-12 * cost || step < 1e-10) break;
  }
  out.x = x;
  out.cost = cost;
  return out;
}

// The standard error of parameter k from the residuals' variance and J^T J.
double standard_error(const Solved& s, std::size_t k) {
  const std::size_t n = s.x.size();
  if (s.JtJ.size() != n * n || s.residuals <= n) return std::numeric_limits<double>::infinity();
  std::vector<double> e(n, 0), col;
  e[k] = 1;
  if (!solve(s.JtJ, e, n, col)) return std::numeric_limits<double>::infinity();
  const double variance = s.cost / static_cast<double>(s.residuals - n);
  return std::sqrt(std::max(0.0, col[k] * variance));
}

double kn_spread(const DesignSimulation& s) {
  double lo = std::numeric_limits<double>::infinity(), hi = 0;
  for (std::size_t i = 0; i < s.P.size(); ++i) {
    if (s.P[i] < 0.5 * s.Pmax) continue;
    lo = std::min(lo, s.Kn[i]);
    hi = std::max(hi, s.Kn[i]);
  }
  return lo > 0 ? hi / lo : 1;
}

std::vector<double> start_of(const Problem& p) {
  std::vector<double> x;
  for (std::size_t j = 0; j < p.layout.tabs.size(); ++j) {
    const PropellantTab& t = p.base.propellant.tabs[p.layout.tabs[j]];
    x.push_back(cr_log10(t.a * cr_pow(p.layout.P_ref[j], t.n)));
    if (p.layout.fit_n) x.push_back(t.n);
  }
  if (p.layout.fit_eta) x.push_back(0);
  x.push_back(0);
  return x;
}

Bounds bounds_of(const Problem& p) {
  Bounds b;
  for (std::size_t j = 0; j < p.layout.tabs.size(); ++j) {
    b.lo.push_back(-10);
    b.hi.push_back(2);
    if (p.layout.fit_n) {
      b.lo.push_back(-0.5);
      b.hi.push_back(0.9);
    }
  }
  if (p.layout.fit_eta) {
    b.lo.push_back(cr_log10(0.5));
    b.hi.push_back(cr_log10(1.5));
  }
  b.lo.push_back(cr_log10(0.5));
  b.hi.push_back(cr_log10(1.5));
  return b;
}

}  // namespace

namespace {

// The problem of a firing: its samples within the burn, the design at the fit's steps.
Problem problem_of(const MotorDesign& design, const MeasuredFiring& m) {
  Problem p;
  p.m = &m;
  p.pressure = !m.P.empty() && m.Pmax > 0;
  for (std::size_t i = 0; i < m.t.size(); ++i)
    if (m.t[i] >= m.t_start && m.t[i] <= m.t_end) p.samples.push_back(i);
  p.base = design;
  // The fit's steps: fine enough that the burn's end moves smoothly with the law.
  p.base.config.timestep = std::min(design.config.timestep, (m.t_end - m.t_start) / kFitSteps);
  return p;
}

// The pressures of the burn above half their peak: measured, or the design's own without a
// measurement [Pa].
struct PressureSpan {
  double lo = std::numeric_limits<double>::infinity(), hi = 0, mean = 0;
};

PressureSpan pressure_span(const Problem& p, const DesignSimulation& before) {
  const MeasuredFiring& m = *p.m;
  PressureSpan r;
  double P_sum = 0;
  std::size_t P_count = 0;
  const auto take = [&](double P) {
    r.lo = std::min(r.lo, P);
    r.hi = std::max(r.hi, P);
    P_sum += P;
    ++P_count;
  };
  if (p.pressure) {
    for (std::size_t i : p.samples)
      if (!(m.P[i] < 0.5 * m.Pmax)) take(m.P[i]);
  } else {
    for (double P : before.P)
      if (!(P < 0.5 * before.Pmax)) take(P);
  }
  r.mean = P_count > 0 ? P_sum / static_cast<double>(P_count) : before.Pmed;
  return r;
}

// The tabs the fit moves: one tab over the firing's range, or every tab the firing covers (the
// one that holds its mean when it covers none), each with its reference pressure.
void choose_tabs(Problem& p, const MotorDesign& design, const PressureSpan& P, bool one_tab) {
  if (one_tab) {
    PropellantTab t = design.propellant.tabs.front();
    for (const PropellantTab& c : design.propellant.tabs)
      if (P.mean >= c.p_min && P.mean <= c.p_max) t = c;
    t.p_min = P.lo;
    t.p_max = P.hi;
    p.base.propellant.tabs = {t};
    p.layout.tabs = {0};
    p.layout.P_ref = {P.mean};
    return;
  }
  for (std::size_t j = 0; j < design.propellant.tabs.size(); ++j) {
    const PropellantTab& t = design.propellant.tabs[j];
    const double lo = std::max(t.p_min, P.lo), hi = std::min(t.p_max, P.hi);
    if (hi < lo) continue;
    p.layout.tabs.push_back(j);
    p.layout.P_ref.push_back(std::sqrt(std::max(lo, 1.0) * std::max(hi, 1.0)));
  }
  if (p.layout.tabs.empty()) {
    std::size_t best = 0;
    for (std::size_t j = 0; j < design.propellant.tabs.size(); ++j)
      if (P.mean >= design.propellant.tabs[j].p_min) best = j;
    p.layout.tabs = {best};
    p.layout.P_ref = {P.mean};
  }
}

// What the firing cannot determine is kept from the design, with a note: n and the c*
// efficiency without a measured pressure, n on a near-neutral grain.
void keep_undetermined(Problem& p, const DesignSimulation& before, DesignFit& f) {
  if (!p.pressure) {
    p.layout.fit_n = false;
    p.layout.fit_eta = false;
    f.notes.push_back("pressao nao medida: n e a eficiencia de c* do projeto foram mantidos");
  } else if (kn_spread(before) < kNeutral) {
    p.layout.fit_n = false;
    f.notes.push_back(
        "grao quase neutro (Kn varia menos de 5 %): o ensaio nao determina n; n do "
        "projeto mantido");
  }
}

// The least squares, once more without n when the firing leaves n loose.
Solved solve_fit(Problem& p, DesignFit& f) {
  Solved s = levenberg_marquardt(p, start_of(p), bounds_of(p));
  if (p.layout.fit_n) {
    bool loose = false;
    for (std::size_t j = 0; j < p.layout.tabs.size(); ++j)
      loose = loose || standard_error(s, 2 * j + 1) > kMostSdN;
    if (loose) {
      p.layout.fit_n = false;
      f.notes.push_back(
          "o ensaio nao determina n (erro padrao acima de 0.05): n do projeto "
          "mantido");
      s = levenberg_marquardt(p, start_of(p), bounds_of(p));
    }
  }
  return s;
}

// The fitted design with the fit's figures: its efficiencies, and the RMS of F and P against
// the firing before and after.
void fill_fit(const Problem& p, const Solved& s, const MotorDesign& design, const MeasuredFiring& m,
              DesignFit& f) {
  f.iterations = s.iterations;
  f.n_fitted = p.layout.fit_n;
  f.eta_cstar_fitted = p.layout.fit_eta;
  f.tabs = p.layout.tabs;
  MotorDesign fitted = with_parameters(p, s.x);
  fitted.config.timestep = design.config.timestep;
  std::size_t k = p.layout.tabs.size() * (p.layout.fit_n ? 2 : 1);
  f.eta_cstar = p.layout.fit_eta ? ten_to(s.x[k++]) : 1;
  f.efficiency = fitted.nozzle.efficiency;
  fitted.fitted.eta_cstar = f.eta_cstar;
  fitted.fitted.T_design = p.T0;
  fitted.fitted.efficiency_design = design.nozzle.efficiency;
  const DesignSimulation design_sim = simulate_design(design);
  const DesignSimulation after = simulate_design(fitted);
  const DesignComparison c0 = compare_design(design_sim, m);
  const DesignComparison c1 = compare_design(after, m);
  f.rms_F_before = c0.rms_F;
  f.rms_P_before = c0.rms_P;
  f.rms_F_after = c1.rms_F;
  f.rms_P_after = c1.rms_P;
  f.sliver = after.sliver;
  f.fitted = std::move(fitted);
}

}  // namespace

DesignFit fit_design(const MotorDesign& design, const MeasuredFiring& m, bool one_tab) {
  if (!(m.t_end > m.t_start) || !(m.Fmax > 0))
    throw CaseError("ERRO: o ensaio nao tem janela de queima: nao ha o que ajustar");
  Problem p = problem_of(design, m);
  const DesignSimulation before = simulate_design(p.base);
  choose_tabs(p, design, pressure_span(p, before), one_tab);
  for (const PropellantTab& t : p.base.propellant.tabs) p.T0.push_back(t.T);
  p.efficiency0 = design.nozzle.efficiency;
  DesignFit f;
  keep_undetermined(p, before, f);
  const Solved s = solve_fit(p, f);
  fill_fit(p, s, design, m, f);
  return f;
}

}  // namespace korvel
