#include "analysis/uncertainty.h"

#include <algorithm>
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

const char* source_supply(const std::string& id) {
  if (id == "ruido" || id == "zero") return "uma linha de base quieta no registro";
  if (id == "escala") return "--incerteza-carga PCT ou --calibracao ARQ.cal";
  if (id == "resolucao") return "as leituras do registro";
  if (id == "relogio") return "--incerteza-relogio PPM";
  if (id == "massa") return "--incerteza-massa G";
  return "korvel_incerteza.txt";
}

std::string missing_sources(const FigureUncertainty& f) {
  std::string out;
  for (const std::string& id : f.missing)
    out += (out.empty() ? "" : ", ") + id + " (" + source_supply(id) + ")";
  return out;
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

// What moves a figure: every force figure feels the noise, the zero, the calibration or the
// scale and the resolution, except that a curve scaled by a factor crosses 5 % of its peak at the
// same times, so tq5 does not feel the scale; the clock moves the figures that hold a time, the
// mass Is alone.
struct FigureKind {
  bool scale = true;  // the scale moves it
  double clock = 0;   // its change per unit relative change of the sample interval
  double mass = 0;    // its change per unit relative change of the propellant mass
};

// The contributions of the sources to one figure of sensitivity s. A source that is not known
// (NaN) gives a NaN part and names itself in missing when it moves the figure, 0 otherwise.
FigureUncertainty figure_budget(double value, const Sensitivity& s, const FigureKind& kind,
                                std::span<const double> F, const UncertaintyInputs& in, double M,
                                double clock_ppm, double k) {
  FigureUncertainty f;
  f.value = value;
  auto part = [&f](const char* id, bool matters, double source, double contribution) {
    if (!std::isnan(source))
      f.parts.push_back(contribution);
    else if (matters)
      f.missing.emplace_back(id), f.parts.push_back(NAN);
    else
      f.parts.push_back(0.0);
  };
  const double noise = std::isnan(in.rho) ? NAN : in.ruido;
  part("ruido", true, noise, noise * std::sqrt(correlated_sum_of_squares(s, in.rho)));
  part("zero", true, in.u_tara, in.u_tara * std::fabs(sum_of(s)));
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
    part("escala", kind.scale, in.u_carga, in.u_carga / 100 * std::fabs(weighted_force(s, F)));
  }
  part("resolucao", true, in.resolucao,
       in.resolucao / std::sqrt(12.0) * std::sqrt(sum_of_squares(s)));
  part("relogio", kind.clock != 0, clock_ppm, clock_ppm * 1e-6 * std::fabs(kind.clock));
  part("massa", kind.mass != 0, in.u_massa,
       kind.mass == 0 ? 0.0 : in.u_massa / 1000 / M * std::fabs(kind.mass));
  double squares = 0;
  for (double p : f.parts)
    if (!std::isnan(p)) squares += p * p;
  f.u = std::sqrt(squares);
  f.U = k * f.u;
  return f;
}

// What the sampling may miss, at the longest interval h of the source's samples (a record
// written at dt from them is no finer than they are). The impulse: the trapezoids' error grows
// as the square of the step, and the difference between the sum at dt and the sum at 2 dt is
// three times the error at dt (Richardson), so at h it is (h/dt)^2 |I(dt) - I(2 dt)| / 3. The
// peak: a crest of curvature F'' between two samples h apart stands up to |F''| h^2 / 8 above
// them; F'' from the samples h around the peak.
double impulse_sampling_bound(std::span<const double> F, double dt, std::size_t first,
                              std::size_t last, double h) {
  if (last < first + 2) return NAN;
  const std::size_t even_last = last - (last - first) % 2;
  double fine = 0, coarse = 0;
  for (std::size_t j = first + 1; j <= even_last; ++j) fine += 0.5 * dt * (F[j - 1] + F[j]);
  for (std::size_t j = first + 2; j <= even_last; j += 2) coarse += dt * (F[j - 2] + F[j]);
  const double r = h / dt;
  return r * r * std::fabs(fine - coarse) / 3;
}

double peak_sampling_bound(std::span<const double> F, double dt, std::size_t peak, double h) {
  const auto m = static_cast<std::size_t>(std::max(1.0, std::round(h / dt)));
  if (peak < m || peak + m >= F.size()) return NAN;
  const double step = static_cast<double>(m) * dt;
  const double curvature = (F[peak - m] - 2 * F[peak] + F[peak + m]) / (step * step);
  return std::fabs(curvature) * h * h / 8;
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
  u.clock_assumed = std::isnan(in.relogio);
  u.relogio = u.clock_assumed ? kQuartzClockPpm : in.relogio;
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
  const double clock = u.relogio;
  u.Itc = figure_budget(c.It_total, s.Itc, {true, c.It_total, 0}, F, in, M, clock, u.k);
  u.Fpico = figure_budget(c.Fpk, s.Fpico, {true, 0, 0}, F, in, M, clock, u.k);
  u.Fmed5 = figure_budget(c.Favg, s.Fmed5, {true, 0, 0}, F, in, M, clock, u.k);
  u.tq5 = figure_budget(c.tb, s.tq5, {false, c.tb, 0}, F, in, M, clock, u.k);
  Sensitivity Is = s.Itc;
  for (double& g : Is.g) g /= M * kGo;
  u.Is = figure_budget(c.Is, Is, {true, c.Is, c.Is}, F, in, M, clock, u.k);
  // Linear in the noise while no other sample competes where a figure is read: none within two
  // ruido below the peak, none within two ruido of the 5 % level but the four around the
  // crossings. The steps there say how far the nearest competitor lies.
  {
    const double noise = std::isnan(in.rho) ? NAN : in.ruido;
    const std::size_t p = s.Fpico.first;
    const auto rise = static_cast<std::size_t>(c.i_rise - 1);
    const auto fall = static_cast<std::size_t>(c.i_fall - 1);
    const double L = kBurnShare * c.Fpk;
    double below_peak = INFINITY, off_level = INFINITY;
    for (std::size_t j = 0; j < F.size(); ++j) {
      if (j != p) below_peak = std::min(below_peak, F[p] - F[j]);
      if (j + 1 != rise && j != rise && j != fall && j != fall + 1)
        off_level = std::min(off_level, std::fabs(F[j] - L));
    }
    u.Fpico.step = below_peak;
    u.tq5.step = u.Fmed5.step = off_level;
    for (FigureUncertainty* f : {&u.Fpico, &u.tq5, &u.Fmed5}) f->nonlinear = f->step <= 2 * noise;
  }
  if (in.taxa_minima > 0) {
    u.h_sampling = std::max(dt, 1 / in.taxa_minima);
    u.Itc.bound =
        impulse_sampling_bound(F, dt, s.Itc.first, s.Itc.first + s.Itc.g.size() - 1, u.h_sampling);
    u.Fpico.bound = peak_sampling_bound(F, dt, s.Fpico.first, u.h_sampling);
  }
  u.classe = class_across(c.It_total, u.Itc.U, u.class_certain);
  // A partial U that already reaches across a bound tells that the class is uncertain; one
  // that does not tells nothing.
  if (u.Itc.partial() && u.class_certain) {
    u.classe = std::string(1, '-');
    u.class_certain = false;
  }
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
