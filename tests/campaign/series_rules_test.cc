#include "campaign/series_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvel {

namespace {

Firing firing(double Itc, double Fmed5, const std::string& delays = "P",
              std::optional<double> delay = {}) {
  Firing f;
  f.value[kItc] = Itc;
  f.value[kFmed5] = Fmed5;
  f.delays = delays;
  f.delay = delay;
  return f;
}

const RuleVerdict& rule(const SeriesVerdict& s, const std::string& key) {
  for (const RuleVerdict& r : s.rules)
    if (r.key == key) return r;
  static const RuleVerdict none;
  ADD_FAILURE() << key;
  return none;
}

}  // namespace

TEST(SeriesRules, TheStatedDelayIsOneWholeNumber) {
  EXPECT_EQ(6, stated_delay("6"));
  EXPECT_EQ(14, stated_delay("14"));
  for (const char* none : {"P", "6-10-14", "", "6.5", "-1", "1e1", "x"}) {
    SCOPED_TRACE(none);
    EXPECT_FALSE(stated_delay(none).has_value());
  }
}

// The delay may miss the stated one by 1.5 s or 20 % of it, whichever is greater, never more
// than 3 s: 1.5 s for 4 s, 2 s for 10 s, 3 s for 20 s (not 4).
TEST(SeriesRules, TheDelayToleranceIsTheGreaterOfItsTwoAndAtMostThree) {
  struct Case {
    const char* stated;
    double measured;
    Verdict verdict;
  };
  const Case cases[] = {
      {"4", 5.49, Verdict::pass},   {"4", 5.51, Verdict::fail},    {"4", 2.51, Verdict::pass},
      {"10", 11.99, Verdict::pass}, {"10", 7.9, Verdict::fail},    {"20", 22.99, Verdict::pass},
      {"20", 16.9, Verdict::fail},  {"6-10", 6, Verdict::unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stated) + " " + std::to_string(c.measured));
    const SeriesVerdict s = judge_series(
        {firing(300, 300, c.stated, c.measured), firing(300, 300, c.stated, c.measured)});
    EXPECT_EQ(c.verdict, rule(s, "retardo").firings[0].verdict);
  }
  // A stated delay without a charge found breaks the rule; a plugged motor passes it.
  const SeriesVerdict s = judge_series({firing(300, 300, "6"), firing(300, 300, "P")});
  EXPECT_EQ(Verdict::fail, rule(s, "retardo").firings[0].verdict);
  EXPECT_EQ(Verdict::pass, rule(s, "retardo").firings[1].verdict);
}

// Up to 160 N.s a model rocket motor: 10 firings and a lot within 20 %; above, 2 firings and a lot
// within 10 %. Two firings of 100 and 130 N.s: mean 115, each 13.04 % from it.
TEST(SeriesRules, AModelMotorNeedsTenFiringsAndALotWithinTwentyPercent) {
  const SeriesVerdict model = judge_series({firing(100, 50), firing(130, 50)});
  EXPECT_FALSE(model.high_power);
  EXPECT_EQ(Verdict::fail, rule(model, "ensaios").verdict);
  EXPECT_EQ(10, rule(model, "ensaios").limit);
  EXPECT_EQ(Verdict::pass, rule(model, "impulso_lote").verdict);
  EXPECT_NEAR(-15.0 / 115 * 100, rule(model, "impulso_lote").firings[0].value, 1e-12);
  const SeriesVerdict high = judge_series({firing(1000, 50), firing(1300, 50)});
  EXPECT_TRUE(high.high_power);
  EXPECT_EQ(Verdict::pass, rule(high, "ensaios").verdict);
  EXPECT_EQ(Verdict::fail, rule(high, "impulso_lote").verdict);
  // sd of 1000 and 1300: 150 sqrt(2) = 212.13, 18.45 % of 1150.
  EXPECT_NEAR(150 * std::sqrt(2.0) / 1150 * 100, rule(high, "desvio_impulso").value, 1e-12);
  EXPECT_EQ(Verdict::fail, high.verdict);
}

// The figures at sea level are judged where a firing has them, and the sea-level rule passes
// only when every firing was corrected or fired at 101.325 kPa.
TEST(SeriesRules, SeaLevelFiguresAreJudgedWhereTheFiringHasThem) {
  Firing a = firing(300, 300), b = firing(330, 300);
  b.Itc_sea = 300;
  b.Fmed5_sea = 300;
  a.p_site = 101325;
  const SeriesVerdict s = judge_series({a, b});
  EXPECT_EQ(300, s.mean_Itc);
  EXPECT_EQ(2, s.at_sea_level);
  EXPECT_EQ(Verdict::pass, rule(s, "nivel_do_mar").verdict);
  EXPECT_EQ(Verdict::pass, s.verdict);
  a.p_site = 90000;
  EXPECT_EQ(Verdict::unknown, rule(judge_series({a, b}), "nivel_do_mar").verdict);
}

}  // namespace korvel
