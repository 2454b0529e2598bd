#include "importer/conditioning.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/errors.h"
#include "core/message_text.h"
#include "core/worker_threads.h"
#include "text/stand_table.h"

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
  if (r.uniform && nearest >= 1 && nearest < 2e9 && std::fabs(rate - nearest) <= 1e-3 * rate &&
      (frequency == 0 || frequency == nearest)) {
    r.kept = true;
    r.w = static_cast<int32_t>(nearest);
    r.F = std::move(s.F);
    r.P = std::move(s.P);
    return r;
  }
  const double chosen = frequency > 0 ? frequency : std::round(r.rate_found);
  if (chosen >= 1 && chosen < 1e7) too_many(span * chosen + 1);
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
constexpr double kMadToSd = 1.4826;    // standard deviations per median absolute deviation

std::size_t peak_of(const std::vector<double>& F) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < F.size(); ++k)
    if (F[k] > F[best]) best = k;
  return best;
}

// The median of the five samples around k (fewer at the ends): a lone spike or dropout, or two
// side by side, does not move it.
double median5(const std::vector<double>& F, long k) {
  const auto n = static_cast<long>(F.size());
  const long first = std::max(0L, k - 2), last = std::min(n - 1, k + 2);
  double v[5];
  const long m = last - first + 1;
  for (long j = 0; j < m; ++j) v[j] = F[static_cast<std::size_t>(first + j)];
  std::sort(v, v + m);
  return m % 2 == 1 ? v[m / 2] : 0.5 * (v[m / 2 - 1] + v[m / 2]);
}

double median_of(std::vector<double> v) {
  if (v.empty()) return NAN;
  const auto mid = v.begin() + static_cast<long>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (v.size() % 2 == 1) return *mid;
  return 0.5 * (*mid + *std::max_element(v.begin(), mid));
}

// The median of F[begin, end) and the standard deviation its median absolute deviation gives.
void median_and_spread(const std::vector<double>& F, long begin, long end, double& median,
                       double& sd) {
  std::vector<double> v(F.begin() + begin, F.begin() + end);
  median = median_of(v);
  for (double& x : v) x = std::fabs(x - median);
  sd = kMadToSd * median_of(std::move(v));
}

// The noise of F[begin, end) from the differences of neighbouring samples (the median absolute
// deviation of the differences, over the square root of two): a step or a drift in the stretch
// does not count as noise.
double sample_noise(const std::vector<double>& F, long begin, long end) {
  std::vector<double> d;
  for (long k = begin + 1; k < end; ++k)
    d.push_back(F[static_cast<std::size_t>(k)] - F[static_cast<std::size_t>(k - 1)]);
  const double m = median_of(d);
  for (double& x : d) x = std::fabs(x - m);
  return kMadToSd * median_of(std::move(d)) / std::sqrt(2.0);
}

// The change of level across F[begin, end): the median of its last quarter less that of its
// first.
double level_change(const std::vector<double>& F, long begin, long end) {
  const long q = std::max(1L, (end - begin) / 4);
  double first, last, spread;
  median_and_spread(F, begin, begin + q, first, spread);
  median_and_spread(F, end - q, end, last, spread);
  return last - first;
}

// Mean and standard deviation of F[begin, end) without the samples listed (sorted).
void mean_and_sd_without(const std::vector<double>& F, long begin, long end,
                         const std::vector<long>& outside, double& mean, double& sd) {
  double sum = 0;
  long count = 0;
  std::size_t o = 0;
  for (long k = begin; k < end; ++k) {
    if (o < outside.size() && outside[o] == k) {
      ++o;
      continue;
    }
    sum += F[static_cast<std::size_t>(k)];
    ++count;
  }
  mean = sum / static_cast<double>(count);
  double squares = 0;
  o = 0;
  for (long k = begin; k < end; ++k) {
    if (o < outside.size() && outside[o] == k) {
      ++o;
      continue;
    }
    const double d = F[static_cast<std::size_t>(k)] - mean;
    squares += d * d;
  }
  sd = count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
}

// A quiet stretch of F[from, p) before the burn that peaks at p (top: the peak of the median of
// five), when one is there.
struct Stretch {
  BaselineFault fault = BaselineFault::none;
  long begin = 0, end = 0;
  long first_clear = 0;  // the start of the rise after it
  double mean = 0, sd = 0;
  double change = 0;          // of its level, first quarter to last [N]
  std::vector<long> outside;  // its spikes
};

Stretch quiet_stretch(const std::vector<double>& F, long from, long p, double top) {
  Stretch q;
  double lo = median5(F, from);
  for (long k = from + 1; k < p; ++k) lo = std::min(lo, median5(F, k));
  const double half = lo + 0.5 * (top - lo);
  long rise = from;
  while (rise < p && !(median5(F, rise) > half)) ++rise;
  if (!(top > lo) || !(median5(F, rise) > half)) {
    q.fault = BaselineFault::no_burn;
    return q;
  }
  const long candidate = from + (rise - from) * 4 / 5;
  if (candidate - from < kShortestStretch) {
    q.fault = BaselineFault::burning_at_start;
    return q;
  }
  double b, sd;
  median_and_spread(F, from, candidate, b, sd);
  const double clear = b + std::max(5 * sd, 0.01 * (top - b));
  q.first_clear = rise;  // the start of the rise that leads to the burn
  while (q.first_clear > from && median5(F, q.first_clear - 1) > clear) --q.first_clear;
  q.begin = from;
  q.end = from + (q.first_clear - from) * 9 / 10;
  if (q.end - from < kShortestStretch) {
    q.fault = BaselineFault::burning_at_start;
    return q;
  }
  median_and_spread(F, q.begin, q.end, b, sd);
  const double off = std::max(5 * sd, 0.01 * (top - b));
  for (long k = q.begin; k < q.end; ++k)
    if (!(std::fabs(F[static_cast<std::size_t>(k)] - b) <= off)) q.outside.push_back(k);
  mean_and_sd_without(F, q.begin, q.end, q.outside, q.mean, q.sd);
  q.change = level_change(F, q.begin, q.end);
  const double noise = sample_noise(F, q.begin, q.end);
  if (!(std::fabs(q.change) <= std::max(2 * noise, 0.01 * (top - q.mean))))
    q.fault = BaselineFault::not_quiet;  // the start of the rise, or a drift
  return q;
}

// The quiet baseline: the samples before the force first rises clearly above the noise, found
// and measured by robust statistics, so that a few spikes or dropouts neither hide it nor move
// its level, and noise of some percent of the peak does not hide it either. Every search runs on
// the median of five samples. The burn is where the force first passes half the way from the
// lowest level before the peak to the peak; the median and the median absolute deviation of
// the four fifths before it give the level and the noise; the baseline then ends a tenth before
// the start of the rise, the first sample of the run up to the burn that stands clearly (five
// standard deviations, or 1 % of the peak) above that level. Its samples that stand as far off
// the baseline's median are spikes: left out of its mean (the tare) and of its noise, and told.
// A baseline whose level changes from its first quarter to its last by more than twice the
// noise of neighbouring samples (or 1 % of the peak) is no baseline: a drift, a step, or the
// rise already under way. Where the run up to the burn holds a quiet stretch of its own (the
// level stepped up before the burn), that stretch, the one just before the burn, is the
// baseline: its zero is the one at ignition.
void find_baseline(const std::vector<double>& F, Tare& tare) {
  const auto n = static_cast<long>(F.size());
  long p = 0;  // the peak of the smoothed force
  double top = median5(F, 0);
  for (long k = 1; k < n; ++k)
    if (const double m = median5(F, k); m > top) top = m, p = k;
  // A peak that does not stand clearly out of the noise of the start is no burn.
  if (!(top - tare.start_level > std::max(6 * tare.start_sd, 1e-9 * std::fabs(top)))) {
    tare.fault = BaselineFault::no_burn;
    return;
  }
  if (p < 2 * kShortestStretch) {
    tare.fault = BaselineFault::burning_at_start;
    return;
  }
  Stretch q = quiet_stretch(F, 0, p, top);
  if (q.fault != BaselineFault::none) {
    tare.fault = q.fault;
    tare.start_change = q.change;
    return;
  }
  for (int steps = 0; steps < 3; ++steps) {
    Stretch later = quiet_stretch(F, q.first_clear, p, top);
    if (later.fault != BaselineFault::none) break;
    if (!tare.stepped) tare.level_before = q.mean;
    tare.stepped = true;
    q = std::move(later);
  }
  tare.baseline = true;
  tare.begin = q.begin;
  tare.end = q.end;
  tare.offset = q.mean;
  tare.sd = q.sd;
  for (long k : q.outside) tare.spike_values.push_back(F[static_cast<std::size_t>(k)]);
  tare.spikes = std::move(q.outside);
}

// A quiet stretch after the burn, by the same rule: the second half of what follows the last
// sample above 5 % of the peak (both of the median of five), when it is about as quiet as the
// baseline and near it; its level is the mean of its samples near its median.
void find_after(const std::vector<double>& F, Tare& tare) {
  const auto n = static_cast<long>(F.size());
  const double m = tare.offset;
  double top = median5(F, 0);
  for (long k = 1; k < n; ++k) top = std::max(top, median5(F, k));
  const double level = m + kShare * (top - m);
  long fall = n - 1;
  while (fall > 0 && !(median5(F, fall) > level)) --fall;
  const long begin = fall + (n - fall) / 2;
  if (n - begin < kShortestStretch) return;
  double median, spread;
  median_and_spread(F, begin, n, median, spread);
  const double off = std::max(5 * spread, 0.01 * (top - m));
  std::vector<long> outside;
  for (long k = begin; k < n; ++k)
    if (!(std::fabs(F[static_cast<std::size_t>(k)] - median) <= off)) outside.push_back(k);
  double ma, sda;
  mean_and_sd_without(F, begin, n, outside, ma, sda);
  if (!(sda <= std::max(3 * tare.sd, 0.01 * (top - m))) ||
      !(std::fabs(ma - m) < kShare * (top - m)))
    return;
  tare.after = true;
  tare.after_begin = begin;
  tare.after_end = n;
  tare.after_mean = ma;
}

// Without a baseline: a quiet stretch after the burn on the file's own zero, the second half of
// what follows the last sample above 5 % of the peak (of the median of five), when its level
// changes from its first quarter to its last by no more than twice the noise of neighbouring
// samples (or 1 % of the peak) and lies within 5 % of the peak of the zero. Its samples far off
// its median are left out, as the baseline's spikes are.
bool find_quiet_after(const std::vector<double>& F, long& begin, long& end,
                      std::vector<long>& outside) {
  const auto n = static_cast<long>(F.size());
  double top = median5(F, 0);
  for (long k = 1; k < n; ++k) top = std::max(top, median5(F, k));
  if (!(top > 0)) return false;
  long fall = n - 1;
  while (fall > 0 && !(median5(F, fall) > kShare * top)) --fall;
  begin = fall + (n - fall) / 2;
  end = n;
  if (fall == 0 || end - begin < kShortestStretch) return false;
  double median, spread;
  median_and_spread(F, begin, end, median, spread);
  const double off = std::max(5 * spread, 0.01 * top);
  for (long k = begin; k < end; ++k)
    if (!(std::fabs(F[static_cast<std::size_t>(k)] - median) <= off)) outside.push_back(k);
  const double change = level_change(F, begin, end);
  const double noise = sample_noise(F, begin, end);
  return std::fabs(change) <= std::max(2 * noise, 0.01 * top) && std::fabs(median) < kShare * top;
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
  {
    const long first =
        std::min<long>(static_cast<long>(F.size()), std::max<long>(kShortestStretch, w / 10));
    median_and_spread(F, 0, first, tare.start_level, tare.start_sd);
  }
  find_baseline(F, tare);
  if (tare.baseline) find_after(F, tare);
  // A burn below the start's level, far deeper than anything above it: the cell is wired
  // backwards.
  {
    double low = median5(F, 0), high = low;
    for (long k = 1; k < static_cast<long>(F.size()); ++k) {
      const double m = median5(F, k);
      low = std::min(low, m);
      high = std::max(high, m);
    }
    const double depth = tare.start_level - low;
    tare.lowest = low;
    tare.negative_burn = depth > 3 * (high - tare.start_level) &&
                         depth > std::max(6 * tare.start_sd, 1e-9 * std::fabs(low));
  }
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
    mean_and_sd_without(F, tare.begin, tare.end, tare.spikes, m, tare.sd);
    double lo = INFINITY, hi = -INFINITY;
    std::size_t o = 0;
    for (long k = tare.begin; k < tare.end; ++k) {
      if (o < tare.spikes.size() && tare.spikes[o] == k) {
        ++o;
        continue;
      }
      lo = std::min(lo, F[static_cast<std::size_t>(k)]);
      hi = std::max(hi, F[static_cast<std::size_t>(k)]);
    }
    tare.pp = hi - lo;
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

PressureRest zero_pressure_at_rest(std::vector<double>& P, const std::vector<double>& F,
                                   const Tare& tare, bool relative) {
  constexpr double kAmbient = 101325.0;
  PressureRest r;
  if (P.empty() || F.empty() || tare.baseline || !(std::fabs(F[0]) <= 0.01 * tare.peak) ||
      !std::isfinite(P[0]))
    return r;
  r.known = true;
  r.level = P[0];
  if (relative) {
    r.offset = r.level - kAmbient;
    for (double& x : P) x -= r.offset;
    return r;
  }
  const double near = 0.2 * kAmbient;
  r.odd = !(std::fabs(r.level) < near) && !(std::fabs(r.level - kAmbient) < near);
  return r;
}

ConditioningOptions conditioning_options(const ImportOptions& o) {
  return {o.file, o.frequency, o.keep_zero, o.drift, o.sort, o.gauge_pressure, o.invert};
}

Conditioned condition(StandSeries s, bool curve, const ConditioningOptions& o) {
  Conditioned c;
  if (o.invert)
    for (double& x : s.F) x = -x;
  // The resolution of the readings as read (a sort of them all) is found beside the rest.
  const std::vector<double> readings = curve ? std::vector<double>() : s.F;
  run_in_parts(2, [&](std::size_t part) {
    if (part == 0) {
      if (!curve) c.resolution = reading_resolution(readings);
      return;
    }
    c.r = fix_rate(s, o.frequency, o.sort, curve, o.file);
    c.samples = s.t.size();
    c.tare = tare_record(c.r.F, c.r.w, !o.keep_zero && !c.r.curve, o.drift);
    if (c.tare.baseline) c.noise = baseline_noise(c.r.F, c.tare.begin, c.tare.end, c.tare.spikes);
    std::vector<long> outside;
    if (!c.tare.baseline && !c.r.curve &&
        find_quiet_after(c.r.F, c.quiet_begin, c.quiet_end, outside)) {
      c.noise_after = true;
      c.noise = baseline_noise(c.r.F, c.quiet_begin, c.quiet_end, outside);
      c.quiet_mean = c.noise.mean;
    }
    c.pressure = shift_pressure_baseline(c.r.P, c.tare);
    if (!c.r.curve) c.rest = zero_pressure_at_rest(c.r.P, c.r.F, c.tare, o.gauge_pressure);
    c.clock = source_clock(s.t);
    // The burn on the stand file's own samples (those the record kept as they were, or the
    // file's, about the zero of the baseline): from the first to the last above 5 % of their
    // peak.
    const bool own = c.r.kept;
    const std::vector<double>& F = own ? c.r.F : s.F;
    const double zero = own && c.tare.applied ? 0.0 : c.tare.offset;
    double top = -INFINITY;
    for (double x : F) top = std::max(top, x - zero);
    long first = -1, last = -1;
    for (std::size_t k = 0; k < F.size(); ++k)
      if (F[k] - zero > kShare * top) {
        if (first < 0) first = static_cast<long>(k);
        last = static_cast<long>(k);
      }
    c.burn_samples = first < 0 ? 0 : last - first + 1;
  });
  return c;
}

}  // namespace korvel
