#include "analysis/uncertainty.h"

#include <cmath>

#include "analysis/certification.h"
#include "analysis/classification.h"
#include "core/calibration.h"
#include "core/constants.h"
#include "core/trimmed.h"

namespace korvel {

namespace {

// A sensitivity over samples lo..hi, all 0.
Sensitivity over(std::size_t lo, std::size_t hi) {
  Sensitivity s;
  s.first = lo;
  s.g.assign(hi - lo + 1, 0.0);
  return s;
}

void add(Sensitivity& s, std::size_t j, double g) { s.g[j - s.first] += g; }

// The trapezoids F[from] .. F[to], (F[k-1] + F[k]) (0.5 dt) each.
void add_trapezoids(Sensitivity& s, std::size_t from, std::size_t to, double dt) {
  const double h = 0.5 * dt;
  for (std::size_t k = from + 1; k <= to; ++k) {
    add(s, k - 1, h);
    add(s, k, h);
  }
}

}  // namespace

Sensitivities sensitivities(std::span<const double> F, double dt, const Certification& c) {
  Sensitivities s;
  const std::size_t last = F.size() - 1;
  const auto index = [](int32_t sample) { return static_cast<std::size_t>(sample - 1); };
  const std::size_t start = index(c.i_start), end = index(c.i_end);
  const std::size_t rise = index(c.i_rise), fall = index(c.i_fall), peak = index(c.i_peak);

  s.Itc = over(start, end);
  add_trapezoids(s.Itc, start, end, dt);
  s.Fpico = over(peak, peak);
  add(s.Fpico, peak, 1);

  // It5 = trapezoids rise .. fall + the part from t5i to sample rise + the part from sample
  // fall to t5f; t5i, t5f interpolated at the level L = 0.05 Fpico between the samples around.
  const std::size_t lo = rise > 0 ? rise - 1 : rise;
  const std::size_t hi = fall < last ? fall + 1 : fall;
  s.It5 = over(lo, hi);
  s.tq5 = over(lo, hi);
  add_trapezoids(s.It5, rise, fall, dt);
  const double L = kBurnShare * c.Fpk;
  double It5_L = 0, tq5_L = 0;  // through the level
  if (rise > 0) {
    const std::size_t a = rise - 1, r = rise;
    const double D = F[r] - F[a];
    const double dphi_a = -(F[r] - L) / (D * D), dphi_r = -(L - F[a]) / (D * D), dphi_L = 1 / D;
    const double tau = static_cast<double>(r) * dt - c.t_rise;  // sample rise - t5i
    const double m = 0.5 * (L + F[r]);
    add(s.It5, a, -dt * dphi_a * m);
    add(s.It5, r, -dt * dphi_r * m + 0.5 * tau);
    It5_L += -dt * dphi_L * m + 0.5 * tau;
    add(s.tq5, a, -dt * dphi_a);
    add(s.tq5, r, -dt * dphi_r);
    tq5_L += -dt * dphi_L;
  }
  if (fall < last) {
    const std::size_t f = fall, b = fall + 1;
    const double D = F[f] - F[b];
    const double dpsi_f = (L - F[b]) / (D * D), dpsi_b = (F[f] - L) / (D * D), dpsi_L = -1 / D;
    const double tau = c.t_fall - static_cast<double>(f) * dt;  // t5f - sample fall
    const double m = 0.5 * (F[f] + L);
    add(s.It5, f, dt * dpsi_f * m + 0.5 * tau);
    add(s.It5, b, dt * dpsi_b * m);
    It5_L += dt * dpsi_L * m + 0.5 * tau;
    add(s.tq5, f, dt * dpsi_f);
    add(s.tq5, b, dt * dpsi_b);
    tq5_L += dt * dpsi_L;
  }
  add(s.It5, peak, kBurnShare * It5_L);
  add(s.tq5, peak, kBurnShare * tq5_L);

  // Fmed5 = It5 / tq5.
  s.Fmed5 = over(lo, hi);
  for (std::size_t j = 0; j < s.Fmed5.g.size(); ++j)
    s.Fmed5.g[j] = (s.It5.g[j] - c.Favg * s.tq5.g[j]) / c.tb;
  return s;
}

double correlated_sum_of_squares(const Sensitivity& s, double rho) {
  // With A_j = sum over k < j of g_k rho^(j-k) = rho (A_j-1 + g_j-1), the double sum is
  // sum_j g_j (g_j + 2 A_j).
  double sum = 0, A = 0;
  for (std::size_t j = 0; j < s.g.size(); ++j) {
    if (j > 0) A = rho * (A + s.g[j - 1]);
    sum += s.g[j] * (s.g[j] + 2 * A);
  }
  return sum;
}

std::string class_across(double Itc, double U, bool& certain) {
  certain = false;
  if (std::isnan(Itc) || !(U >= 0)) return "-";
  const std::string lower(trimmed(motor_class(Itc - U)));
  const std::string upper(trimmed(motor_class(Itc + U)));
  certain = lower == upper;
  return certain ? lower : lower + "/" + upper;
}

namespace {

// What the calibration sources see of a figure: s_k = sum_j g_j (z_j^k - z_0^k).
std::vector<double> calibration_sensitivity(const Sensitivity& s, std::span<const double> F,
                                            const UncertaintyInputs& in) {
  const Calibration& cal = in.cal;
  const auto terms = static_cast<std::size_t>(cal.grau + 1);
  std::vector<double> sk(terms, 0.0);
  const double z0 = centred_reading_of_force(cal, in.tara);
  for (std::size_t j = 0; j < s.g.size(); ++j) {
    const double z = centred_reading_of_force(cal, F[s.first + j] + in.tara);
    double zk = 1, z0k = 1;
    for (std::size_t k = 1; k < terms; ++k) {
      zk *= z;
      z0k *= z0;
      sk[k] += s.g[j] * (zk - z0k);
    }
  }
  return sk;
}

double sum_of(const Sensitivity& s) {
  double sum = 0;
  for (double g : s.g) sum += g;
  return sum;
}

double weighted_force(const Sensitivity& s, std::span<const double> F) {
  double sum = 0;
  for (std::size_t j = 0; j < s.g.size(); ++j) sum += s.g[j] * F[s.first + j];
  return sum;
}

double sum_of_squares(const Sensitivity& s) {
  double sum = 0;
  for (double g : s.g) sum += g * g;
  return sum;
}

// The contributions of the sources to one figure of sensitivity s; clock is the figure's change
// per unit relative change of the sample interval, mass its change per unit relative change of
// the propellant mass.
FigureUncertainty figure_budget(double value, const Sensitivity& s, double clock, double mass,
                                std::span<const double> F, const UncertaintyInputs& in, double M,
                                double k) {
  FigureUncertainty f;
  f.value = value;
  f.parts.push_back(in.ruido * std::sqrt(correlated_sum_of_squares(s, in.rho)));
  f.parts.push_back(in.u_tara * std::fabs(sum_of(s)));
  if (in.calibrated) {
    const std::vector<double> sk = calibration_sensitivity(s, F, in);
    const std::size_t n = sk.size();
    double var = 0, shift = 0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) var += sk[i] * in.cal.cov[i * n + j] * sk[j];
      if (!in.cal.u_cargas.empty()) shift += sk[i] * in.cal.u_cargas[i];
    }
    f.parts.push_back(std::sqrt(var));
    f.parts.push_back(std::fabs(shift));
  } else {
    f.parts.push_back(in.u_carga / 100 * std::fabs(weighted_force(s, F)));
  }
  f.parts.push_back(in.resolucao / std::sqrt(12.0) * std::sqrt(sum_of_squares(s)));
  f.parts.push_back(in.relogio * 1e-6 * std::fabs(clock));
  f.parts.push_back(mass == 0 ? 0.0 : in.u_massa / 1000 / M * std::fabs(mass));
  double squares = 0;
  for (double p : f.parts) squares += p * p;
  f.u = std::sqrt(squares);
  f.U = k * f.u;
  return f;
}

}  // namespace

Uncertainty uncertainty_budget(std::span<const double> F, double dt, double M,
                               const Certification& c, const UncertaintyInputs& in) {
  Uncertainty u;
  u.present = true;
  if (in.calibrated)
    u.sources = {"ruido", "zero", "calibracao", "cargas", "resolucao", "relogio", "massa"};
  else
    u.sources = {"ruido", "zero", "escala", "resolucao", "relogio", "massa"};
  u.has_Is = M > 0;
  if (!c.burn || F.empty()) {
    for (FigureUncertainty* f : {&u.Itc, &u.Fpico, &u.Fmed5, &u.tq5, &u.Is}) {
      f->parts.assign(u.sources.size(), NAN);
      f->u = f->U = NAN;
    }
    u.Itc.value = c.It_total;
    u.Fpico.value = c.Fpk;
    u.Fmed5.value = c.Favg;
    u.tq5.value = c.tb;
    u.Is.value = c.Is;
    u.classe = class_across(NAN, NAN, u.class_certain);
    return u;
  }
  const Sensitivities s = sensitivities(F, dt, c);
  u.Itc = figure_budget(c.It_total, s.Itc, c.It_total, 0, F, in, M, u.k);
  u.Fpico = figure_budget(c.Fpk, s.Fpico, 0, 0, F, in, M, u.k);
  u.Fmed5 = figure_budget(c.Favg, s.Fmed5, 0, 0, F, in, M, u.k);
  u.tq5 = figure_budget(c.tb, s.tq5, c.tb, 0, F, in, M, u.k);
  Sensitivity Is = s.Itc;
  for (double& g : Is.g) g /= M * kGo;
  u.Is = figure_budget(c.Is, Is, c.Is, c.Is, F, in, M, u.k);
  u.classe = class_across(c.It_total, u.Itc.U, u.class_certain);
  return u;
}

void budget_uncertainty(Run& run) {
  if (!run.unc_in.given) return;
  const Series& F = run.s.F;
  run.unc =
      uncertainty_budget(std::span<const double>(F.data(), static_cast<std::size_t>(F.size())),
                         run.rec.dt, run.in.M, run.cert, run.unc_in);
}

}  // namespace korvel
