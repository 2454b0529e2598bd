#include "importer/conditioning.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/errors.h"
#include "importer/stand_table.h"
#include "text/number_format.h"

namespace korvel {

double interpolate(const std::vector<double>& x, const std::vector<double>& y, double x_at) {
  if (x.empty()) return 0;
  if (!(x_at > x.front())) return y.front();
  if (!(x_at < x.back())) return y.back();
  const auto hi = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), x_at) - x.begin());
  const std::size_t lo = hi - 1;
  return y[lo] + (y[hi] - y[lo]) * (x_at - x[lo]) / (x[hi] - x[lo]);
}

namespace {

std::string number(double x) { return plain_number(x, 9); }

constexpr double kMostSamples = 1e8;  // a grid of more samples is refused, not allocated

void check_order(StandSeries& s, bool sort, const std::string& path, long& moved) {
  const std::size_t n = s.t.size();
  bool ordered = true;
  for (std::size_t k = 1; k < n; ++k) {
    if (s.t[k] < s.t[k - 1]) {
      if (!sort)
        throw FileError(path, s.line[k], FileError::Kind::refused,
                        "o tempo volta (" + number(s.t[k]) + " s depois de " + number(s.t[k - 1]) +
                            " s na linha " + std::to_string(s.line[k - 1]) +
                            "; --ordenar ordena as linhas pelo tempo)");
      ordered = false;
    }
  }
  if (ordered) return;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return s.t[a] < s.t[b]; });
  StandSeries sorted;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = order[k];
    if (j != k) ++moved;
    sorted.t.push_back(s.t[j]);
    sorted.F.push_back(s.F[j]);
    if (!s.P.empty()) sorted.P.push_back(s.P[j]);
    sorted.line.push_back(s.line[j]);
  }
  s = std::move(sorted);
}

// Samples of one time become one, their mean.
long merge_duplicates(StandSeries& s) {
  const std::size_t n = s.t.size();
  const bool pressure = !s.P.empty();
  std::size_t out = 0;
  long merged = 0;
  for (std::size_t k = 0; k < n;) {
    std::size_t j = k + 1;
    double F = s.F[k], P = pressure ? s.P[k] : 0;
    while (j < n && s.t[j] == s.t[k]) {
      F += s.F[j];
      if (pressure) P += s.P[j];
      ++j;
    }
    const auto count = static_cast<double>(j - k);
    s.t[out] = s.t[k];
    s.F[out] = F / count;
    if (pressure) s.P[out] = P / count;
    s.line[out] = s.line[k];
    merged += static_cast<long>(j - k - 1);
    ++out;
    k = j;
  }
  s.t.resize(out);
  s.F.resize(out);
  if (pressure) s.P.resize(out);
  s.line.resize(out);
  return merged;
}

// The series on the grid k / w, k = 0 .. last, of times measured from the first sample.
void resample(const StandSeries& s, int32_t w, double shift, std::vector<double>& F,
              std::vector<double>& P) {
  const double span = s.t.back() - shift;
  const auto last = static_cast<std::size_t>(std::floor(span * w + 1e-9));
  F.resize(last + 1);
  if (!s.P.empty()) P.resize(last + 1);
  std::size_t j = 0;
  const std::size_t n = s.t.size();
  for (std::size_t k = 0; k <= last; ++k) {
    const double t = shift + static_cast<double>(k) / w;
    while (j + 2 < n && s.t[j + 1] <= t) ++j;
    const double t_lo = s.t[j], t_hi = s.t[j + 1];
    const double a = t_hi > t_lo ? std::clamp((t - t_lo) / (t_hi - t_lo), 0.0, 1.0) : 0.0;
    F[k] = s.F[j] + (s.F[j + 1] - s.F[j]) * a;
    if (!s.P.empty()) P[k] = s.P[j] + (s.P[j + 1] - s.P[j]) * a;
  }
}

// A curve from ignition: (0, 0) before its first knot, zero outside, quiet margins around.
void resample_curve(StandSeries& s, int32_t w, std::vector<double>& F, std::vector<double>& P) {
  if (s.t.front() > 0) {
    s.t.insert(s.t.begin(), 0.0);
    s.F.insert(s.F.begin(), 0.0);
    if (!s.P.empty()) s.P.insert(s.P.begin(), s.P.front());
    s.line.insert(s.line.begin(), 0);
  }
  const double span = s.t.back() + 2 * kCurveMargin;
  const auto last = static_cast<std::size_t>(std::llround(span * w));
  F.assign(last + 1, 0.0);
  if (!s.P.empty()) P.assign(last + 1, s.P.front());
  for (std::size_t k = 0; k <= last; ++k) {
    const double t = static_cast<double>(k) / w - kCurveMargin;
    if (t < s.t.front() || t > s.t.back()) continue;
    F[k] = interpolate(s.t, s.F, t);
    if (!s.P.empty()) P[k] = interpolate(s.t, s.P, t);
  }
}

}  // namespace

FixedRate fix_rate(StandSeries& s, int32_t frequency, bool sort, bool curve,
                   const std::string& path) {
  FixedRate r;
  if (s.t.size() < 2)
    throw FileError(path, 0, FileError::Kind::refused,
                    "o arquivo tem menos de duas amostras com numeros");
  check_order(s, sort, path, r.sorted);
  r.duplicates = merge_duplicates(s);
  if (s.t.size() < 2)
    throw FileError(path, 0, FileError::Kind::refused, "todas as amostras tem o mesmo tempo");
  r.t0 = s.t.front();
  const std::size_t n = s.t.size();
  std::vector<double> steps(n - 1);
  for (std::size_t k = 1; k < n; ++k) steps[k - 1] = s.t[k] - s.t[k - 1];
  std::vector<double> sorted_steps = steps;
  std::nth_element(sorted_steps.begin(), sorted_steps.begin() + (n - 1) / 2, sorted_steps.end());
  r.median_step = sorted_steps[(n - 1) / 2];
  r.rate_found = 1 / r.median_step;
  r.uniform = true;
  for (double h : steps) {
    if (!(std::fabs(h - r.median_step) <= 0.01 * r.median_step)) r.uniform = false;
    if (h > 2 * r.median_step) {
      ++r.gaps;
      r.longest_gap = std::max(r.longest_gap, h);
    }
  }
  if (curve) {
    r.curve = true;
    r.w = frequency > 0 ? frequency : 1000;
    if (!(s.t.front() >= 0) || !((s.t.back() + 2 * kCurveMargin) * r.w < kMostSamples))
      throw FileError(path, 0, FileError::Kind::refused,
                      "a curva iria de " + number(s.t.front()) + " s a " + number(s.t.back()) +
                          " s: tempos fora do alcance de um registro");
    resample_curve(s, r.w, r.F, r.P);
    return r;
  }
  const double span = s.t.back() - s.t.front();
  const double rate = static_cast<double>(n - 1) / span;
  const double nearest = std::round(rate);
  if (r.uniform && nearest >= 1 && nearest < 2e9 && std::fabs(rate - nearest) <= 1e-3 * rate &&
      (frequency == 0 || frequency == nearest)) {
    r.kept = true;
    r.w = static_cast<int32_t>(nearest);
    r.F = s.F;
    r.P = s.P;
    return r;
  }
  const double chosen = frequency > 0 ? frequency : std::round(r.rate_found);
  if (!(chosen >= 1 && chosen < 1e7) || !(span * chosen < kMostSamples))
    throw FileError(path, 0, FileError::Kind::refused,
                    "nao foi possivel achar uma frequencia de amostragem (passo mediano " +
                        number(r.median_step) + " s; use --frequencia HZ)");
  r.w = static_cast<int32_t>(chosen);
  resample(s, r.w, s.t.front(), r.F, r.P);
  return r;
}

void mean_and_sd(const std::vector<double>& F, long begin, long end, double& mean, double& sd) {
  double sum = 0;
  for (long k = begin; k < end; ++k) sum += F[static_cast<std::size_t>(k)];
  const auto count = static_cast<double>(end - begin);
  mean = sum / count;
  double squares = 0;
  for (long k = begin; k < end; ++k) {
    const double d = F[static_cast<std::size_t>(k)] - mean;
    squares += d * d;
  }
  sd = end - begin > 1 ? std::sqrt(squares / (count - 1)) : 0.0;
}

namespace {

constexpr long kShortestStretch = 10;  // samples of a quiet stretch, at least
constexpr double kShare = 0.05;        // the burn stands above this share of the peak

std::size_t peak_of(const std::vector<double>& F) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < F.size(); ++k)
    if (F[k] > F[best]) best = k;
  return best;
}

// The change from the first to the last of F[0, n) of the least-squares line through them.
double fitted_change(const std::vector<double>& F, long n) {
  const double xm = 0.5 * static_cast<double>(n - 1);
  double ym = 0;
  for (long k = 0; k < n; ++k) ym += F[static_cast<std::size_t>(k)];
  ym /= static_cast<double>(n);
  double sxy = 0, sxx = 0;
  for (long k = 0; k < n; ++k) {
    const double x = static_cast<double>(k) - xm;
    sxy += x * (F[static_cast<std::size_t>(k)] - ym);
    sxx += x * x;
  }
  return sxy / sxx * static_cast<double>(n - 1);
}

// The quiet baseline: the samples before the force first rises clearly above the noise. The
// rise is first found as the first sample above 5 % of the way from the lowest sample before the
// peak to the peak; the baseline then ends a tenth before the first sample that stands clearly
// (five standard deviations, or 1 % of the peak) above the quiet part.
void find_baseline(const std::vector<double>& F, Tare& tare) {
  const std::size_t p = peak_of(F);
  if (p < 2 * kShortestStretch) return;
  const double lo = *std::min_element(F.begin(), F.begin() + static_cast<long>(p));
  if (!(F[p] > lo)) return;
  const double level = lo + kShare * (F[p] - lo);
  long rise = 0;
  while (!(F[static_cast<std::size_t>(rise)] > level)) ++rise;
  if (rise < kShortestStretch) return;
  double m, sd;
  mean_and_sd(F, 0, rise * 4 / 5, m, sd);
  const double clear = m + std::max(5 * sd, 0.01 * (F[p] - m));
  long first_clear = rise;  // the start of the rise that leads to the burn
  while (first_clear > 0 && F[static_cast<std::size_t>(first_clear - 1)] > clear) --first_clear;
  const long end = first_clear * 9 / 10;
  if (end < kShortestStretch) return;
  mean_and_sd(F, 0, end, m, sd);
  if (!(std::fabs(fitted_change(F, end)) <= std::max(2 * sd, 0.01 * (F[p] - m))))
    return;  // the start of the rise, not a quiet stretch
  tare.baseline = true;
  tare.begin = 0;
  tare.end = end;
  tare.offset = m;
  tare.sd = sd;
}

// A quiet stretch after the burn: the second half of what follows the last sample above 5 % of
// the peak, when it is about as quiet as the baseline and near it.
void find_after(const std::vector<double>& F, Tare& tare) {
  const auto n = static_cast<long>(F.size());
  const double m = tare.offset;
  const double Fpk = F[peak_of(F)];
  const double level = m + kShare * (Fpk - m);
  long fall = n - 1;
  while (fall > 0 && !(F[static_cast<std::size_t>(fall)] > level)) --fall;
  const long begin = fall + (n - fall) / 2;
  if (n - begin < kShortestStretch) return;
  double ma, sda;
  mean_and_sd(F, begin, n, ma, sda);
  if (!(sda <= std::max(3 * tare.sd, 0.01 * (Fpk - m))) ||
      !(std::fabs(ma - m) < kShare * (Fpk - m)))
    return;
  tare.after = true;
  tare.after_begin = begin;
  tare.after_end = n;
  tare.after_mean = ma;
}

}  // namespace

Tare tare_record(std::vector<double>& F, int32_t w, bool apply, bool drift) {
  Tare tare;
  if (F.empty()) return tare;
  const double top = F[peak_of(F)];  // runs at the top, before the tare
  for (std::size_t k = 0; k < F.size();) {
    std::size_t j = k + 1;
    while (j < F.size() && F[j] == F[k]) ++j;
    if (F[k] == top && static_cast<long>(j - k) > tare.clip_run) {
      tare.clip_run = static_cast<long>(j - k);
      tare.clip_value = F[k];
    }
    k = j;
  }
  find_baseline(F, tare);
  if (tare.baseline) find_after(F, tare);
  if (tare.baseline && apply) {
    tare.applied = true;
    const double cb = 0.5 * static_cast<double>(tare.begin + tare.end - 1);
    double slope = 0;  // per sample
    if (drift && tare.after) {
      const double ca = 0.5 * static_cast<double>(tare.after_begin + tare.after_end - 1);
      slope = (tare.after_mean - tare.offset) / (ca - cb);
      tare.drift_removed = true;
      tare.drift = slope * w;
    }
    for (std::size_t k = 0; k < F.size(); ++k)
      F[k] -= tare.offset + slope * (static_cast<double>(k) - cb);
  }
  if (tare.baseline) {
    double m;
    mean_and_sd(F, tare.begin, tare.end, m, tare.sd);
    const auto [lo, hi] = std::minmax_element(F.begin() + tare.begin, F.begin() + tare.end);
    tare.pp = *hi - *lo;
  }
  const std::size_t p = peak_of(F);
  tare.peak = F[p];
  const double zero = tare.applied ? 0.0 : tare.offset;
  const double level = zero + kShare * (tare.peak - zero);
  tare.i_rise = static_cast<long>(p);
  while (tare.i_rise > 0 && F[static_cast<std::size_t>(tare.i_rise - 1)] > level) --tare.i_rise;
  tare.i_fall = static_cast<long>(p);
  while (tare.i_fall + 1 < static_cast<long>(F.size()) &&
         F[static_cast<std::size_t>(tare.i_fall + 1)] > level)
    ++tare.i_fall;
  tare.Fzero = tare.baseline && tare.sd > 0 ? 4 * tare.sd : 0.005 * tare.peak;
  return tare;
}

PressureBaseline shift_pressure_baseline(std::vector<double>& P, const Tare& tare) {
  constexpr double kAmbient = 101325.0;  // pa written to the case file [Pa]
  PressureBaseline b;
  if (P.empty() || !tare.baseline) return b;
  double sd;
  mean_and_sd(P, tare.begin, tare.end, b.level, sd);
  b.measured = !std::isnan(b.level);
  const double near = 0.2 * kAmbient;
  if (!(std::fabs(b.level) < near) && !(std::fabs(b.level - kAmbient) < near)) {
    b.offset = b.level - kAmbient;
    for (double& x : P) x -= b.offset;
  }
  return b;
}

Conditioned condition(StandSeries s, bool curve, const ImportOptions& o) {
  Conditioned c;
  c.r = fix_rate(s, o.frequency, o.sort, curve, o.file);
  c.samples = s.t.size();
  c.tare = tare_record(c.r.F, c.r.w, !o.keep_zero && !c.r.curve, o.drift);
  c.pressure = shift_pressure_baseline(c.r.P, c.tare);
  return c;
}

}  // namespace korvel
