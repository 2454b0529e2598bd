#include "analysis/certification.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/classification.h"
#include "core/constants.h"
#include "core/level_crossings.h"
#include "text/layout.h"

namespace korvel {

namespace {

constexpr double kActionShare = 0.10;  // the action time lies between these shares of the peak
// A charge spike: a stretch above 5 % of the peak at most this long [s], at least this long
// after the burn has fallen below it [s].
constexpr double kLongestCharge = 0.5;
constexpr double kShortestDelay = 1.0;

double time_of(std::size_t k, double dt) { return static_cast<double>(k) * dt; }

// The first largest finite sample.
std::size_t peak_sample(std::span<const double> F) {
  std::size_t best = 0;
  for (std::size_t k = 0; k < F.size(); ++k) {
    if (std::isfinite(F[k]) && (!std::isfinite(F[best]) || F[k] > F[best])) best = k;
  }
  return best;
}

double trapezoid(std::span<const double> F, double dt, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t k = from + 1; k <= to; ++k) sum += (F[k - 1] + F[k]) * (0.5 * dt);
  return sum;
}

// The first sample of a charge spike after the burn that holds the peak, or 0 when what lies
// above level after it is not one. The burn goes on across a dropout below level shorter than
// the shortest delay (a stand's brief loss of signal): only a quiet stretch of that length ends
// it.
std::size_t charge_spike(std::span<const double> F, double dt, std::size_t peak, std::size_t fall,
                         double level) {
  std::size_t main_end = peak;  // the last sample above level of the burn
  std::size_t spike = 0;
  for (std::size_t k = peak + 1; k <= fall; ++k) {
    if (!(F[k] > level)) continue;
    if (time_of(k - main_end, dt) >= kShortestDelay) {
      spike = k;
      break;
    }
    main_end = k;
  }
  if (spike == 0) return 0;
  const bool short_one = time_of(fall - spike + 1, dt) <= kLongestCharge;
  return short_one ? spike : 0;
}

// Fills the times and impulses of a curve with a positive finite peak Fpk.
void measure_burn(std::span<const double> F, double dt, Certification& c) {
  const double level = kBurnShare * c.Fpk;
  const std::size_t last = F.size() - 1;
  const std::size_t peak = static_cast<std::size_t>(c.i_peak - 1);
  std::size_t rise = 0;  // first sample above the level; the peak is one
  while (!(F[rise] > level)) ++rise;
  std::size_t fall = last;  // last sample above the level
  while (!(F[fall] > level)) --fall;
  std::size_t end_limit = last;  // the whole curve ends at the latest here
  if (const std::size_t spike = charge_spike(F, dt, peak, fall, level)) {
    c.ejection = true;
    c.t_ejection = rise_time(F, dt, spike, level);
    fall = spike - 1;
    while (!(F[fall] > level)) --fall;
    end_limit = spike - 1;
  }
  c.t_rise = rise_time(F, dt, rise, level);
  c.t_fall = fall_time(F, dt, fall, last, level);
  c.tb = c.t_fall - c.t_rise;
  c.It_window = trapezoid(F, dt, rise, fall);
  if (rise > 0) c.It_window += (time_of(rise, dt) - c.t_rise) * (0.5 * (level + F[rise]));
  if (fall < last) c.It_window += (c.t_fall - time_of(fall, dt)) * (0.5 * (F[fall] + level));
  std::size_t start = rise;
  while (start > 0 && !(F[start] <= 0)) --start;
  std::size_t end = fall;
  while (end < end_limit && !(F[end] <= 0)) ++end;
  c.i_start = static_cast<int32_t>(start + 1);
  c.i_end = static_cast<int32_t>(end + 1);
  c.i_rise = static_cast<int32_t>(rise + 1);
  c.i_fall = static_cast<int32_t>(fall + 1);
  c.It_total = trapezoid(F, dt, start, end);
  if (c.ejection) c.delay = c.t_ejection - c.t_fall;
  // The action time, between the 10 % points of the burn.
  const double level10 = kActionShare * c.Fpk;
  std::size_t rise10 = rise;
  while (!(F[rise10] > level10)) ++rise10;
  std::size_t fall10 = fall;
  while (!(F[fall10] > level10)) --fall10;
  c.t10_rise = rise_time(F, dt, rise10, level10);
  c.t10_fall = fall_time(F, dt, fall10, last, level10);
  c.ta10 = c.t10_fall - c.t10_rise;
  // The noise of what comes before the whole curve.
  if (start >= 2) {
    double sum = 0;
    for (std::size_t k = 0; k < start; ++k) sum += F[k];
    const double mean = sum / static_cast<double>(start);
    double squares = 0, lo = F[0], hi = F[0];
    for (std::size_t k = 0; k < start; ++k) {
      squares += (F[k] - mean) * (F[k] - mean);
      lo = std::min(lo, F[k]);
      hi = std::max(hi, F[k]);
    }
    c.noise_sd = std::sqrt(squares / static_cast<double>(start - 1));
    c.noise_pp = hi - lo;
  }
}

constexpr double kWildFactor = 10;      // a wild sample is this many times above the rest
constexpr std::size_t kNeighbours = 2;  // on each side, left out of the rest of a sample
// A sample is compared with the largest sample outside its 2 * kNeighbours + 1, so only the
// largest samples, one more than such a stretch holds, can be wild.
constexpr std::size_t kCandidates = 2 * kNeighbours + 2;

// The samples of F far above the rest of the curve (see Certification::wild), in time order.
std::vector<Certification::Wild> wild_samples(std::span<const double> F) {
  std::vector<std::size_t> top;  // the largest finite samples, largest first
  for (std::size_t k = 0; k < F.size(); ++k) {
    if (!std::isfinite(F[k])) continue;
    if (top.size() == kCandidates && !(F[k] > F[top.back()])) continue;
    if (top.size() == kCandidates) top.pop_back();
    auto at = std::find_if(top.begin(), top.end(), [&](std::size_t j) { return F[k] > F[j]; });
    top.insert(at, k);
  }
  std::vector<Certification::Wild> wild;
  for (const std::size_t k : top) {
    double rest = -INFINITY;  // the largest sample outside k's stretch, among the candidates
    for (const std::size_t j : top) {
      const std::size_t apart = j > k ? j - k : k - j;
      if (apart > kNeighbours) rest = std::max(rest, F[j]);
    }
    if (rest > 0 && F[k] > kWildFactor * rest) {
      wild.push_back({static_cast<int32_t>(k + 1), F[k], rest});
    }
  }
  std::sort(wild.begin(), wild.end(), [](const auto& a, const auto& b) { return a.i < b.i; });
  return wild;
}

}  // namespace

Certification certify(std::span<const double> F, double dt, double M) {
  Certification c;
  c.classe = "-   ";
  c.t_rise = c.t_fall = c.tb = c.It_total = c.It_window = c.Favg = c.Is = NAN;
  c.lower = c.upper = c.in_band = NAN;
  c.t10_rise = c.t10_fall = c.ta10 = c.t_ejection = c.delay = c.noise_sd = c.noise_pp = NAN;
  if (F.empty()) {
    c.Fpk = c.tpk = NAN;
    return c;
  }
  const std::size_t p = peak_sample(F);
  c.i_peak = static_cast<int32_t>(p + 1);
  c.Fpk = F[p];
  c.tpk = time_of(p, dt);
  c.burn = std::isfinite(c.Fpk) && c.Fpk > 0;
  if (!c.burn) return c;
  c.wild = wild_samples(F);
  measure_burn(F, dt, c);
  c.Favg = c.It_window / c.tb;
  c.Is = c.It_total / (M * kGo);
  const ClassBand band = class_band(c.It_total);
  c.classe = band.classe;
  c.lower = band.lower;
  c.upper = band.upper;
  c.in_band = (c.It_total - band.lower) / (band.upper - band.lower) * 100;
  return c;
}

void certify_motor(Run& run) {
  const Series& F = run.s.F;
  run.cert = certify(std::span<const double>(F.data(), static_cast<std::size_t>(F.size())),
                     run.rec.dt, run.in.M);
}

std::string designation(const Certification& c) {
  const std::string letter(trimmed(c.classe));
  const std::optional<int32_t> number = designation_number(c.Favg);
  if (letter == "-" || !number) return letter;
  return letter + std::to_string(*number);
}

std::string full_designation(const Certification& c) {
  const std::string short_form = designation(c);
  const std::optional<int32_t> impulse = designation_number(c.It_total);
  if (short_form == "-" || !impulse) return short_form;
  return std::to_string(*impulse) + short_form;
}

}  // namespace korvel
