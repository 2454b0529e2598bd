/*
 * Judges a list of firings by six rules and reduces the outcomes to one verdict. judge_series
 * first picks the impulse and thrust of each firing and takes their means, because the mean
 * impulse decides the motor's class, and the class sets the number of firings needed and the lot
 * tolerance. Rules judged per firing add one check per firing, in input order, and of_firings
 * merges the checks. A missing figure travels as NaN through the arithmetic and ends as an unknown
 * verdict, not as a failure. The order in which the rules are pushed is the order callers see.
 */
#include "campaign/series_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/constants.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr int kModelFirings = 10, kHighPowerFirings = 2;
constexpr double kImpulseSpread = 6.7;     // [%] of the mean
constexpr double kThrustSpread = 20;       // [%]
constexpr double kLotHighPower = 10;       // [%]
constexpr double kLotModel = 20;           // [%]
constexpr double kDelaySeconds = 1.5;      // [s]
constexpr double kDelayShare = 0.2;        // of the stated delay
constexpr double kDelayMost = 3;           // [s]
constexpr double kSeaLevelTolerance = 50;  // [Pa]: a site within this of p0 is at sea level

// The figure corrected to sea level wins over the measured one; with neither the result is NaN,
// which moments skips and spread_rule reports as unknown.
double judged_Itc(const Firing& f) { return f.Itc_sea ? *f.Itc_sea : f.value[kItc].value_or(NAN); }
double judged_Fmed5(const Firing& f) {
  return f.Fmed5_sea ? *f.Fmed5_sea : f.value[kFmed5].value_or(NAN);
}

struct Moments {
  int n = 0;
  double mean = NAN, sd = NAN;
};

// Values that are not finite are left out, so n can be smaller than x.size(). For {150, NaN, 170}:
// n = 2, mean = 160, squares = 200 and sd = sqrt(200 / 1), about 14.1.
Moments moments(const std::vector<double>& x) {
  Moments m;
  double sum = 0;
  for (double v : x)
    if (std::isfinite(v)) sum += v, ++m.n;
  if (m.n == 0) return m;
  m.mean = sum / static_cast<double>(m.n);
  // A single value has no sample deviation, as n - 1 is zero; sd stays NaN and the rule built on
  // it stays unknown.
  if (m.n < 2) return m;
  double squares = 0;
  for (double v : x)
    if (std::isfinite(v)) squares += (v - m.mean) * (v - m.mean);
  m.sd = std::sqrt(squares / static_cast<double>(m.n - 1));
  return m;
}

std::string percent(double x) { return plain_number(x, 3) + " %"; }

// The verdict of a rule of each firing: fails when one fails, passes when all pass.
Verdict of_firings(const std::vector<FiringCheck>& checks) {
  // Starting from false for an empty list makes a rule with no firings unknown instead of passed.
  bool all = !checks.empty();
  for (const FiringCheck& c : checks) {
    // A failure decides at once, even after unknown checks; an unknown check only prevents a pass.
    if (c.verdict == Verdict::fail) return Verdict::fail;
    all = all && c.verdict == Verdict::pass;
  }
  return all ? Verdict::pass : Verdict::unknown;
}

// Each firing's deviation from the mean [%], and the largest in size as the series' figure.
RuleVerdict spread_rule(const char* key, const char* name, const std::vector<double>& x,
                        double mean, double limit) {
  RuleVerdict r{key, name, NAN, "%", limit, false, Verdict::unknown, {}};
  // Below any size, so that a deviation of exactly 0 is still taken as the series' figure;
  // starting at 0 would leave it NaN when all the values are equal.
  double largest = -1;
  for (double v : x) {
    FiringCheck c;
    c.limit = limit;
    // Signed: with a mean of 50 N, a firing of 61 N gives +22 %, outside a limit of 20. A missing
    // value, a missing mean or a mean of zero gives a result that is not finite, and the verdict
    // keeps its default, unknown.
    c.value = (v - mean) * 100 / mean;
    if (!std::isfinite(c.value)) {
      c.why = "sem a figura";
    } else if (std::fabs(c.value) <= limit) {
      c.verdict = Verdict::pass;
    } else {
      c.verdict = Verdict::fail;
      c.why = (c.value > 0 ? "+" : "") + percent(c.value) + " da media";
    }
    // Sizes are compared but the sign is kept in r.value. Of two equal sizes the earlier firing
    // stays.
    if (std::isfinite(c.value) && std::fabs(c.value) > largest) {
      largest = std::fabs(c.value);
      r.value = c.value;
    }
    r.firings.push_back(c);
  }
  r.verdict = of_firings(r.firings);
  return r;
}

}  // namespace

std::optional<double> stated_delay(const std::string& delays) {
  double d = 0;
  const char* end = delays.data() + delays.size();
  const auto r = std::from_chars(delays.data(), end, d);
  // from_chars also reads "nan" and "inf", which the last two tests refuse; !(d >= 0) is true for
  // NaN as well as for negatives. The end test refuses a number followed by anything, as in
  // "6-10-14".
  if (delays.empty() || r.ec != std::errc() || r.ptr != end || !(d >= 0) || !std::isfinite(d))
    return std::nullopt;
  for (char c : delays)
    if (c < '0' || c > '9') return std::nullopt;  // digits alone: "6", never "6.5e1"
  return d;
}

// The words are unaccented ASCII, so the same string fits the Windows-1252 text, the UTF-8 CSV and
// the HTML.
const char* verdict_text(Verdict v) {
  switch (v) {
    case Verdict::pass:
      return "cumpre";
    case Verdict::fail:
      return "nao cumpre";
    case Verdict::unknown:
      break;
  }
  return "indeterminada";
}

namespace {

// Each firing's ejection delay against the one declared for its motor.
RuleVerdict delay_rule(const std::vector<Firing>& firings) {
  // The limit given for the series is the ceiling of 3 s; the tolerance applied to a firing is in
  // its own check.
  RuleVerdict delay{"retardo",
                    "retardo da eje\xE7\xE3"
                    "o / declarado",
                    NAN,
                    "s",
                    kDelayMost,
                    false,
                    Verdict::unknown,
                    {}};
  double worst = -1;
  bool judged = false;
  for (const Firing& f : firings) {
    FiringCheck c;
    // The struct's default of 0 would read as a delay with no error, so both start as NaN until
    // there is a measured delay to compare.
    c.value = c.limit = NAN;
    const std::optional<double> d = stated_delay(f.delays);
    // Tested before !d, because stated_delay is empty for "P" too and a plugged motor would
    // otherwise come out unknown.
    if (f.delays == "P") {
      c.verdict = Verdict::pass;  // plugged: no charge to time
      c.why = "";
    } else if (!d) {
      c.why = "retardo declarado '" + f.delays + "' nao e um numero so";
    } else if (!f.delay) {
      // A stated delay with no charge measured is a failure, not an unknown; the value stays NaN,
      // so it cannot become the series' figure.
      c.verdict = Verdict::fail;
      c.why = "nenhuma carga de ejecao medida (declarado " + plain_number(*d, 4) + " s)";
      judged = true;
    } else {
      judged = true;
      c.value = *f.delay - *d;
      // The greater of 1.5 s and 20 %, capped at 3 s: a stated 6 s allows 1.5 (20 % is 1.2), 10 s
      // allows 2, and 20 s allows 3 (20 % is 4).
      const double allowed = std::min(kDelayMost, std::max(kDelaySeconds, kDelayShare * *d));
      c.limit = allowed;
      c.verdict = std::fabs(c.value) <= allowed ? Verdict::pass : Verdict::fail;
      if (c.verdict == Verdict::fail)
        c.why = "retardo " + plain_number(*f.delay, 4) + " s, declarado " + plain_number(*d, 4) +
                " s, tolerancia " + plain_number(allowed, 3) + " s";
      if (std::fabs(c.value) > worst) worst = std::fabs(c.value), delay.value = c.value;
    }
    delay.firings.push_back(c);
  }
  // Plugged motors alone have no charge to time: the rule holds for them.
  delay.verdict = of_firings(delay.firings);
  if (!judged && delay.verdict != Verdict::pass) delay.verdict = Verdict::unknown;
  return delay;
}

// Every firing at sea level or corrected to it; counts them in s.at_sea_level.
RuleVerdict sea_level_rule(const std::vector<Firing>& firings, SeriesVerdict& s) {
  const int n = static_cast<int>(firings.size());
  RuleVerdict sea{"nivel_do_mar",
                  "ensaios ao n\xED"
                  "vel do mar ou corrigidos",
                  0,
                  "",
                  0,
                  false,
                  Verdict::unknown,
                  {}};
  for (const Firing& f : firings) {
    FiringCheck c;
    c.value = c.limit = NAN;
    // A corrected impulse is enough by itself; otherwise the site pressure must be known and
    // within 50 Pa of 101325, so 101280 counts and 101270 does not. The other branch leaves the
    // check unknown, so this rule can pass or stay unknown but never fail.
    if (f.Itc_sea || (f.p_site && std::fabs(*f.p_site - 101325) <= kSeaLevelTolerance)) {
      c.verdict = Verdict::pass;
      ++s.at_sea_level;
    } else {
      c.why = "pressao do local nao informada";
    }
    sea.firings.push_back(c);
  }
  sea.value = s.at_sea_level;
  sea.limit = n;
  sea.least = true;
  sea.verdict = of_firings(sea.firings);
  return sea;
}

}  // namespace

SeriesVerdict judge_series(const std::vector<Firing>& firings) {
  SeriesVerdict s;
  std::vector<double> Itc, Fmed5;
  for (const Firing& f : firings) {
    Itc.push_back(judged_Itc(f));
    Fmed5.push_back(judged_Fmed5(f));
  }
  const Moments I = moments(Itc), F = moments(Fmed5);
  s.mean_Itc = I.mean;
  s.mean_Fmed5 = F.mean;
  // Exactly 160 N.s is still a model motor. With no impulse at all the mean is NaN, the comparison
  // is false and the model limits are used.
  s.high_power = I.mean > kModelMotorImpulse;
  const int n = static_cast<int>(firings.size());

  // Five firings are enough at a mean of 200 N.s, where 2 are needed, but not at 150 N.s, where 10
  // are. n counts all the firings, including those without an impulse.
  const int least = s.high_power ? kHighPowerFirings : kModelFirings;
  RuleVerdict count{"ensaios",
                    "n\xFA"
                    "mero de ensaios",
                    static_cast<double>(n),
                    "",
                    static_cast<double>(least),
                    true,
                    n >= least ? Verdict::pass : Verdict::fail,
                    {}};
  // Without a mean impulse the class is not known, and so neither is the number needed. This also
  // makes an empty series unknown rather than failed.
  if (!std::isfinite(I.mean)) count.verdict = Verdict::unknown;
  s.rules.push_back(count);

  RuleVerdict spread{"desvio_impulso",
                     "desvio padr\xE3"
                     "o do impulso total / m\xE9"
                     "dia",
                     I.sd * 100 / I.mean,
                     "%",
                     kImpulseSpread,
                     false,
                     Verdict::unknown,
                     {}};
  if (std::isfinite(spread.value))
    spread.verdict = spread.value <= kImpulseSpread ? Verdict::pass : Verdict::fail;
  s.rules.push_back(spread);

  s.rules.push_back(spread_rule("empuxo_medio",
                                "empuxo m\xE9"
                                "dio de cada ensaio / m\xE9"
                                "dia",
                                Fmed5, F.mean, kThrustSpread));

  s.rules.push_back(delay_rule(firings));

  const double lot = s.high_power ? kLotHighPower : kLotModel;
  s.rules.push_back(spread_rule("impulso_lote",
                                "impulso total de cada ensaio / m\xE9"
                                "dia do lote",
                                Itc, I.mean, lot));

  // sea_level_rule adds to s.at_sea_level, which must still be 0, so it is called once. It leaves
  // s.rules alone, which lets its result be pushed there.
  s.rules.push_back(sea_level_rule(firings, s));

  // The same merging as in of_firings, but all can start true because s.rules is not empty here.
  bool all = true;
  for (const RuleVerdict& r : s.rules) {
    if (r.verdict == Verdict::fail) {
      s.verdict = Verdict::fail;
      return s;
    }
    all = all && r.verdict == Verdict::pass;
  }
  s.verdict = all ? Verdict::pass : Verdict::unknown;
  return s;
}

}  // namespace korvel
