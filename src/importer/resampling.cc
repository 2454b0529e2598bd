/*
 * Puts a series with uneven or disordered times onto one integer rate. fix_rate checks or sorts
 * the rows, merges equal times, measures the steps and then takes one of three paths: a curve is
 * resampled between quiet margins, a record already even at an integer rate passes through with
 * its values unaltered, and other records are interpolated onto a grid. The order matters: merging
 * relies on sorted rows, and the median step relies on merged ones, or it could be zero. The
 * series passed in is changed on the way and should be treated as spent.
 */
#include "importer/resampling.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/errors.h"
#include "core/message_text.h"

namespace korvel {

double interpolate(const std::vector<double>& x, const std::vector<double>& y, double x_at) {
  if (x.empty()) return 0;
  if (!(x_at > x.front())) return y.front();
  if (!(x_at < x.back())) return y.back();
  // upper_bound lands past the knots equal to x_at, so x[hi] is above x[lo] and the division never
  // meets a zero. With x 0, 1, 1, 2 and x_at 1, hi is 3 and lo is 2: of two equal knots the later
  // one gives the value.
  const auto hi = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), x_at) - x.begin());
  const std::size_t lo = hi - 1;
  return y[lo] + (y[hi] - y[lo]) * (x_at - x[lo]) / (x[hi] - x[lo]);
}

namespace {

std::string number(double x) { return message_number(x); }

constexpr double kMostSamples = 1e8;  // a grid of more samples is refused, not allocated
// A grid of more samples than this from fewer rows than kFewRows asks for the rate instead.
constexpr double kMostUnasked = 1e7;
constexpr std::size_t kFewRows = 1000;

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
  // Stable, so rows of equal time keep the file's order, on which the line reported by
  // merge_duplicates depends.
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

// Samples of one time become one, their mean; first_line: the line of the first merged.
long merge_duplicates(StandSeries& s, long& first_line) {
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
    // Writing in place works because out never passes k. Forces 4 and 6 at one time become a
    // single 5 and add 1 to merged.
    s.t[out] = s.t[k];
    s.F[out] = F / count;
    if (pressure) s.P[out] = P / count;
    if (j > k + 1 && merged == 0) first_line = s.line[k + 1];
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
  // 0.29 s at 100 Hz comes out as 28.999999999999996 in doubles; the 1e-9 lets it floor to 29 and
  // keeps the last sample.
  const auto last = static_cast<std::size_t>(std::floor(span * w + 1e-9));
  F.resize(last + 1);
  if (!s.P.empty()) P.resize(last + 1);
  std::size_t j = 0;
  const std::size_t n = s.t.size();
  for (std::size_t k = 0; k <= last; ++k) {
    const double t = shift + static_cast<double>(k) / w;
    while (j + 2 < n && s.t[j + 1] <= t) ++j;
    // j only moves forward, as t grows, and stops at n - 2 so that j + 1 is still a sample.
    const double t_lo = s.t[j], t_hi = s.t[j + 1];
    // The clamp holds a last grid time that falls just past the final sample to that sample's
    // value.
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
    // The force starts from 0 at ignition, but the pressure has no knot there and is held at its
    // first value.
    if (!s.P.empty()) s.P.insert(s.P.begin(), s.P.front());
    s.line.insert(s.line.begin(), 0);
  }
  const double span = s.t.back() + 2 * kCurveMargin;
  const auto last = static_cast<std::size_t>(std::llround(span * w));
  F.assign(last + 1, 0.0);
  if (!s.P.empty()) P.assign(last + 1, s.P.front());
  for (std::size_t k = 0; k <= last; ++k) {
    // Grid sample 0 lies one margin before ignition, so time 0 falls at k = kCurveMargin * w;
    // samples outside the knots keep the values assigned above.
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
  r.duplicates = merge_duplicates(s, r.first_duplicate_line);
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
    // With a median of 1 ms, a step of 1.02 ms breaks uniformity, and one of 2.5 ms also counts as
    // a gap.
    if (!(std::fabs(h - r.median_step) <= 0.01 * r.median_step)) r.uniform = false;
    if (h > 2 * r.median_step) {
      ++r.gaps;
      r.longest_gap = std::max(r.longest_gap, h);
    }
  }
  const double span = s.t.back() - s.t.front();
  // Knots on a clock that starts far from 0 (an absolute one) are moved to start at 0.
  if (curve && !(s.t.front() <= span)) {
    for (double& t : s.t) t -= r.t0;
    r.moved_to_zero = true;
  }
  // A few rows spread far apart are no record of a few seconds: the rate must be asked for.
  auto too_many = [&](double samples) {
    if (frequency == 0 && n < kFewRows && samples > kMostUnasked)
      throw FileError(path, 0, FileError::Kind::refused,
                      "a reamostragem escreveria " + number(samples) + " amostras a partir de " +
                          std::to_string(n) + " linhas (de " + number(r.t0) + " s a " +
                          number(r.t0 + span) + " s): use --frequencia HZ");
  };
  if (curve) {
    r.curve = true;
    r.w = frequency > 0 ? frequency : 1000;
    too_many((s.t.back() + 2 * kCurveMargin) * r.w + 1);
    if (!(s.t.front() >= 0) || !((s.t.back() + 2 * kCurveMargin) * r.w < kMostSamples))
      throw FileError(path, 0, FileError::Kind::refused,
                      "a curva iria de " + number(s.t.front()) + " s a " + number(s.t.back()) +
                          " s: tempos fora do alcance de um registro");
    resample_curve(s, r.w, r.F, r.P);
    return r;
  }
  const double rate = static_cast<double>(n - 1) / span;
  const double nearest = std::round(rate);
  // The rate is averaged over the whole span: 1001 samples in 1.0004 s give 999.6 Hz, within 0.1 %
  // of 1000, so the values are kept and taken as 1000 Hz. Asking for a different frequency forces
  // resampling.
  if (r.uniform && nearest >= 1 && nearest < 2e9 && std::fabs(rate - nearest) <= 1e-3 * rate &&
      (frequency == 0 || frequency == nearest)) {
    r.kept = true;
    r.w = static_cast<int32_t>(nearest);
    r.F = std::move(s.F);
    r.P = std::move(s.P);
    return r;
  }
  // Unasked, a median step of 2.1 ms gives 476.19 Hz, rounded to 476.
  const double chosen = frequency > 0 ? frequency : std::round(r.rate_found);
  // Only a rate within range is tested here; otherwise the refusal below, which names the median
  // step, is the one given.
  if (chosen >= 1 && chosen < 1e7) too_many(span * chosen + 1);
  if (!(chosen >= 1 && chosen < 1e7) || !(span * chosen < kMostSamples))
    throw FileError(path, 0, FileError::Kind::refused,
                    "nao foi possivel achar uma frequencia de amostragem (passo mediano " +
                        number(r.median_step) + " s; use --frequencia HZ)");
  r.w = static_cast<int32_t>(chosen);
  resample(s, r.w, s.t.front(), r.F, r.P);
  return r;
}

}  // namespace korvel
