#pragma once
// A campaign judged as a certifying body judges a series of firings of one motor type (the
// fire-protection code for model and high-power rocket motors): at least 10 firings of a model
// rocket motor (total impulse up to 160 N.s, class G and below) and 2 of a high-power one; the
// total impulse's standard deviation at most 6.7 % of its mean; each firing's average thrust
// within 20 % of the series' mean; each ejection delay within 1.5 s or 20 % of the stated delay,
// whichever is greater, and never more than 3 s; each firing's impulse within 10 % of the lot
// mean for a high-power motor (20 % for a model motor); each firing tested at, or corrected to,
// sea level. The impulse is Itc and the average thrust Fmed5, at sea level where the firing was
// corrected to it. The standard deviation is the sample one (n - 1).

#include <string>
#include <vector>

#include "campaign/firing.h"

namespace korvel {

inline constexpr double kModelMotorImpulse = 160;  // [N.s]: above it, a high-power motor

enum class Verdict { pass, fail, unknown };

// What a firing shows under one rule.
struct FiringCheck {
  Verdict verdict = Verdict::unknown;
  double value = 0;  // its figure (NaN when none): deviation [%], or delay error [s]
  double limit = 0;  // the largest size of value allowed (NaN when none)
  std::string why;   // ASCII, why it breaks the rule or why it cannot be judged ("" when it passes)
};

struct RuleVerdict {
  std::string key;     // ASCII, the CSV's name of the rule ("ensaios")
  std::string name;    // Windows-1252, as the report prints it
  double value = 0;    // the series' figure (NaN when none)
  std::string unit;    // of value and limit ("", "%", "s")
  double limit = 0;    // the least (ensaios, nivel_do_mar) or the largest size allowed
  bool least = false;  // the limit is a least value
  Verdict verdict = Verdict::unknown;
  std::vector<FiringCheck> firings;  // per firing, for the rules of each firing; empty otherwise
};

struct SeriesVerdict {
  bool high_power = false;  // the mean impulse is above kModelMotorImpulse
  double mean_Itc = 0;      // [N.s], as judged (at sea level where corrected)
  double mean_Fmed5 = 0;    // [N]
  int at_sea_level = 0;     // firings judged at sea level
  std::vector<RuleVerdict> rules;
  Verdict verdict = Verdict::unknown;  // fail if any rule fails, pass if all pass
};

// The stated delay of a firing: the one number of its delays ("6"); empty for "P" (plugged),
// for a choice of delays ("6-10-14") and for anything else.
std::optional<double> stated_delay(const std::string& delays);

SeriesVerdict judge_series(const std::vector<Firing>& firings);

// "cumpre", "nao cumpre", "indeterminada".
const char* verdict_text(Verdict v);

}  // namespace korvel
