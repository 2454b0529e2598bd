#include "calibration/calibration_fit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/errors.h"
#include "text/number_format.h"

namespace korvel {

namespace {

// The continued fraction of the incomplete beta function (modified Lentz), for
// x < (a + 1) / (a + b + 2), where it converges fast.
double beta_fraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  constexpr int kMostTerms = 300;
  double c = 1, d = 1 - (a + b) * x / (a + 1);
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1 / d;
  double h = d;
  for (int m = 1; m <= kMostTerms; ++m) {
    const double m2 = 2.0 * m;
    double an = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
    d = 1 + an * d;
    c = 1 + an / c;
    if (std::fabs(d) < kTiny) d = kTiny;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    h *= d * c;
    an = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
    d = 1 + an * d;
    c = 1 + an / c;
    if (std::fabs(d) < kTiny) d = kTiny;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < 1e-15) break;
  }
  return h;
}

// The regularized incomplete beta function I_x(a, b).
double incomplete_beta(double a, double b, double x) {
  if (!(x > 0)) return 0;
  if (!(x < 1)) return 1;
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1) / (a + b + 2)) return front * beta_fraction(a, b, x) / a;
  return 1 - front * beta_fraction(b, a, 1 - x) / b;
}

}  // namespace

double f_test_p_value(double f, double d1, double d2) {
  if (std::isnan(f)) return NAN;
  if (!(f > 0)) return 1;
  if (std::isinf(f)) return 0;
  return incomplete_beta(d2 / 2, d1 / 2, d2 / (d2 + d1 * f));
}

namespace {

// Least squares of y on the columns 1, z, ..., z^(m-1) by Householder QR.
struct LeastSquares {
  std::vector<double> a;      // coefficients
  std::vector<double> inv;    // (Z'Z)^-1, m x m row by row
  std::vector<double> shift;  // (Z'Z)^-1 Z' u, when u is given
};

LeastSquares solve(const std::vector<double>& z, std::size_t m, const std::vector<double>& y,
                   const std::vector<double>& u) {
  const std::size_t n = z.size();
  std::vector<std::vector<double>> A(m, std::vector<double>(n));  // columns
  for (std::size_t i = 0; i < n; ++i) {
    double p = 1;
    for (std::size_t k = 0; k < m; ++k, p *= z[i]) A[k][i] = p;
  }
  std::vector<double> qy = y, qu = u;
  for (std::size_t k = 0; k < m; ++k) {
    std::vector<double>& v = A[k];
    double norm = 0;
    for (std::size_t i = k; i < n; ++i) norm += v[i] * v[i];
    norm = std::sqrt(norm);
    const double alpha = v[k] > 0 ? -norm : norm;  // R[k][k]
    // The reflection I - 2 w w' / (w' w), w = v[k..] - alpha e_k, brings column k to alpha e_k.
    std::vector<double> w(v.begin() + static_cast<long>(k), v.end());
    w[0] -= alpha;
    double ww = 0;
    for (double x : w) ww += x * x;
    auto reflect = [&](std::vector<double>& col) {
      if (!(ww > 0)) return;
      double dot = 0;
      for (std::size_t i = k; i < n; ++i) dot += w[i - k] * col[i];
      const double scale = 2 * dot / ww;
      for (std::size_t i = k; i < n; ++i) col[i] -= scale * w[i - k];
    };
    for (std::size_t j = k + 1; j < m; ++j) reflect(A[j]);
    reflect(qy);
    if (!qu.empty()) reflect(qu);
    v[k] = alpha;
  }
  auto R = [&](std::size_t i, std::size_t j) { return A[j][i]; };
  auto back = [&](const std::vector<double>& rhs) {
    std::vector<double> x(m);
    for (std::size_t i = m; i-- > 0;) {
      double s = rhs[i];
      for (std::size_t j = i + 1; j < m; ++j) s -= R(i, j) * x[j];
      x[i] = s / R(i, i);
    }
    return x;
  };
  LeastSquares ls;
  ls.a = back(qy);
  if (!qu.empty()) ls.shift = back(qu);
  // R^-1, upper triangular, then (Z'Z)^-1 = R^-1 R^-T.
  std::vector<double> Ri(m * m, 0.0);
  for (std::size_t j = 0; j < m; ++j) {
    Ri[j * m + j] = 1 / R(j, j);
    for (std::size_t i = j; i-- > 0;) {
      double s = 0;
      for (std::size_t k = i + 1; k <= j; ++k) s += R(i, k) * Ri[k * m + j];
      Ri[i * m + j] = -s / R(i, i);
    }
  }
  ls.inv.assign(m * m, 0.0);
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < m; ++j) {
      double s = 0;
      for (std::size_t k = std::max(i, j); k < m; ++k) s += Ri[i * m + k] * Ri[j * m + k];
      ls.inv[i * m + j] = s;
    }
  return ls;
}

double evaluate(const std::vector<double>& a, double z) {
  double p = 0;
  for (std::size_t k = a.size(); k-- > 0;) p = p * z + a[k];
  return p;
}

// F = sum a_k ((x - xm) / s)^k as sum c_i x^i: c_i = sum over k >= i of
// a_k binomial(k, i) (-xm)^(k - i) / s^k.
std::vector<double> in_readings(const std::vector<double>& a, double xm, double s) {
  static const double binomial[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
  const std::size_t m = a.size();
  std::vector<double> c(m, 0.0);
  for (std::size_t k = 0; k < m; ++k) {
    double sk = 1;
    for (std::size_t j = 0; j < k; ++j) sk *= s;
    for (std::size_t i = 0; i <= k; ++i) {
      double power = 1;
      for (std::size_t j = i; j < k; ++j) power *= -xm;
      c[i] += a[k] * binomial[k][i] * power / sk;
    }
  }
  return c;
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw FileError(path, 0, FileError::Kind::refused, why);
}

}  // namespace

namespace {

// The readings and their range, once the points are known to allow the degree.
struct Readings {
  int32_t points = 0;
  int32_t distinct = 0;  // different readings
  double lo = 0, hi = 0;
};

// Refuses points that are not finite, or too few (or too few different readings) for the
// degree asked (grau 0: any).
Readings checked_points(const CalibrationPoints& p, int32_t grau, const std::string& path) {
  const std::size_t n = p.x.size();
  for (std::size_t k = 0; k < n; ++k)
    if (!std::isfinite(p.x[k]) || !std::isfinite(p.y[k]))
      throw FileError(path, p.line[k], FileError::Kind::refused,
                      "leitura ou carga que nao e finita");
  std::vector<double> sorted = p.x;
  std::sort(sorted.begin(), sorted.end());
  Readings r;
  r.distinct = static_cast<int32_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
  r.points = static_cast<int32_t>(n);
  const int32_t points = r.points, distinct = r.distinct;
  if (grau > 0 && points < grau + 2)
    refuse(path, "o grau " + std::to_string(grau) + " pede pelo menos " + std::to_string(grau + 2) +
                     " pontos (ha " + std::to_string(points) + ")");
  if (grau > 0 && distinct < grau + 1)
    refuse(path, "o grau " + std::to_string(grau) + " pede pelo menos " + std::to_string(grau + 1) +
                     " leituras diferentes (ha " + std::to_string(distinct) + ")");
  if (points < 3)
    refuse(path, "a calibracao pede pelo menos 3 pontos (ha " + std::to_string(points) + ")");
  if (distinct < 2)
    refuse(path, "todas as leituras sao iguais: as cargas diferentes pedem leituras diferentes");
  const auto [least, most] = std::minmax_element(p.y.begin(), p.y.end());
  if (*least == *most)
    refuse(path, "todas as cargas sao iguais (" + plain_number(*least, 9) +
                     " N): a calibracao pede cargas diferentes (confira o separador decimal)");
  r.lo = sorted.front();
  r.hi = sorted[static_cast<std::size_t>(distinct - 1)];
  return r;
}

// The readings centred and scaled to the calibration's centro and escala.
std::vector<double> centred(const std::vector<double>& x, const Calibration& cal) {
  std::vector<double> z(x.size());
  for (std::size_t k = 0; k < x.size(); ++k) z[k] = (x[k] - cal.centro) / cal.escala;
  return z;
}

// Every degree from 1 to top fitted: its solution in `solved`, its residuals in fit.degrees.
void fit_degrees(const CalibrationPoints& p, const std::vector<double>& z, int32_t top,
                 std::vector<LeastSquares>& solved, CalibrationFit& fit) {
  const auto points = static_cast<int32_t>(z.size());
  for (int32_t d = 1; d <= top; ++d) {
    solved.push_back(solve(z, static_cast<std::size_t>(d + 1), p.y, p.u));
    DegreeFit f;
    f.grau = d;
    for (std::size_t k = 0; k < z.size(); ++k) {
      const double r = p.y[k] - evaluate(solved.back().a, z[k]);
      f.rss += r * r;
    }
    f.dof = points - d - 1;
    f.desvio = std::sqrt(f.rss / f.dof);
    fit.degrees.push_back(f);
  }
}

// Each degree's smallest p of the F-tests against the higher ones.
void compare_degrees(std::vector<DegreeFit>& degrees) {
  for (DegreeFit& f : degrees) {
    for (const DegreeFit& g : degrees) {
      if (g.grau <= f.grau) continue;
      const double F = ((f.rss - g.rss) / (g.grau - f.grau)) / (g.rss / g.dof);
      const double pv = f_test_p_value(F, g.grau - f.grau, g.dof);
      if (std::isnan(f.p_higher) || pv < f.p_higher) f.p_higher = pv;
    }
  }
}

// The lowest degree that is exact to rounding or that no higher degree improves significantly.
int32_t chosen_degree(const CalibrationPoints& p, const std::vector<DegreeFit>& degrees,
                      int32_t top) {
  double biggest = 0;
  for (double y : p.y) biggest = std::max(biggest, std::fabs(y));
  for (const DegreeFit& f : degrees) {
    const bool exact = !(f.desvio > 1e-12 * biggest);
    if (exact || !(f.p_higher < kSignificance)) return f.grau;
  }
  return top;
}

// The calibration of the chosen degree: its coefficients both ways, their covariance and the
// shift of the loads' uncertainty, its residual deviation and ranges.
void fill_calibration(const CalibrationPoints& p, const Readings& r, const LeastSquares& ls,
                      const DegreeFit& best, Calibration& cal) {
  cal.grau = best.grau;
  cal.a = ls.a;
  cal.c = in_readings(ls.a, cal.centro, cal.escala);
  const double s2 = best.desvio * best.desvio;
  cal.cov = ls.inv;
  for (double& v : cal.cov) v *= s2;
  cal.u_cargas = ls.shift;
  cal.desvio_residual = best.desvio;
  cal.graus_de_liberdade = best.dof;
  cal.limite_inferior = kLowerLimitFactor * best.desvio;
  cal.pontos = r.points;
  cal.leitura_minima = r.lo;
  cal.leitura_maxima = r.hi;
  cal.carga_minima = *std::min_element(p.y.begin(), p.y.end());
  cal.carga_maxima = *std::max_element(p.y.begin(), p.y.end());
}

// Refuses a fit that is not finite or that does not rise or fall strictly over the readings.
void check_fit(const Calibration& cal, const std::string& path) {
  bool finite = std::isfinite(cal.desvio_residual) && std::isfinite(cal.limite_inferior);
  for (const std::vector<double>* v : {&cal.a, &cal.c, &cal.cov, &cal.u_cargas})
    for (double x : *v) finite = finite && std::isfinite(x);
  if (!finite) refuse(path, "o ajuste nao deu numeros finitos: leituras ou cargas grandes demais");
  if (!monotonic(cal.a))
    refuse(path, "o ajuste de grau " + std::to_string(cal.grau) +
                     " nao e monotono entre as leituras " + plain_number(cal.leitura_minima, 9) +
                     " e " + plain_number(cal.leitura_maxima, 9) +
                     " (use --grau com um grau menor)");
}

// A reading typed wrong or points out of order leave residuals no cell has: the largest above
// kMostResidualShare of the loads' range is refused, naming its line.
void check_residuals(const CalibrationPoints& p, CalibrationFit& fit, const std::string& path) {
  const Calibration& cal = fit.cal;
  const double range = cal.carga_maxima - cal.carga_minima;
  fit.worst_share = std::fabs(fit.residual[fit.worst]) / range;
  if (fit.worst_share > kMostResidualShare)
    throw FileError(path, p.line[fit.worst], FileError::Kind::refused,
                    "o ajuste deixa nesta linha um residuo de " +
                        plain_number(fit.residual[fit.worst], 6) + " N, " +
                        plain_number(100 * fit.worst_share, 3) +
                        " % da faixa das cargas: confira as leituras e as cargas");
}

// At every load read both ways, the mean residual unloading minus the mean residual loading;
// the calibration's hysteresis is the largest in size. One pass: each load in order of first
// appearance, its residuals summed in the order of the points.
void hysteresis(const CalibrationPoints& p, CalibrationFit& fit) {
  struct Sums {
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
  };
  std::map<double, std::size_t> slot_of;
  std::vector<double> loads;
  std::vector<Sums> sums;
  for (std::size_t k = 0; k < p.y.size(); ++k) {
    const auto [at, added] = slot_of.try_emplace(p.y[k], loads.size());
    if (added) {
      loads.push_back(p.y[k]);
      sums.emplace_back();
    }
    Sums& s = sums[at->second];
    const int side = p.mark[k] > 0 ? 0 : 1;
    s.sum[side] += fit.residual[k];
    ++s.count[side];
  }
  for (std::size_t i = 0; i < loads.size(); ++i) {
    const Sums& s = sums[i];
    if (s.count[0] > 0 && s.count[1] > 0)
      fit.levels.push_back({loads[i], s.sum[1] / s.count[1] - s.sum[0] / s.count[0]});
  }
  Calibration& cal = fit.cal;
  for (const CalibrationFit::Level& l : fit.levels) {
    if (!cal.histerese_medida || std::fabs(l.hysteresis) > std::fabs(cal.histerese))
      cal.histerese = l.hysteresis;
    cal.histerese_medida = true;
  }
}

}  // namespace

CalibrationFit fit_calibration(const CalibrationPoints& p, int32_t grau, const std::string& path) {
  const Readings r = checked_points(p, grau, path);
  CalibrationFit fit;
  Calibration& cal = fit.cal;
  cal.centro = 0.5 * (r.lo + r.hi);
  cal.escala = 0.5 * (r.hi - r.lo);
  const std::vector<double> z = centred(p.x, cal);
  const int32_t top = std::min({kHighestDegree, r.points - 2, r.distinct - 1});
  std::vector<LeastSquares> solved;
  fit_degrees(p, z, top, solved, fit);
  compare_degrees(fit.degrees);
  fit.chosen = grau == 0;
  const int32_t chosen = fit.chosen ? chosen_degree(p, fit.degrees, top) : grau;
  fill_calibration(p, r, solved[static_cast<std::size_t>(chosen - 1)],
                   fit.degrees[static_cast<std::size_t>(chosen - 1)], cal);
  check_fit(cal, path);
  for (std::size_t k = 0; k < z.size(); ++k) {
    fit.fitted.push_back(evaluate(cal.a, z[k]));
    fit.residual.push_back(p.y[k] - fit.fitted.back());
    if (std::fabs(fit.residual[k]) > std::fabs(fit.residual[fit.worst])) fit.worst = k;
  }
  check_residuals(p, fit, path);
  if (!p.mark.empty()) hysteresis(p, fit);
  return fit;
}

}  // namespace korvel
