#include "model/case_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/run_builder.h"

namespace korvel {

namespace {

// A record of six samples whose window 2..5 holds the pressures 10, 20, 30 and 20 bar.
korvel::Run six_samples(int32_t propellant) {
  korvel::Run run =
      RunBuilder().samples(6).window(2, 5).series(&Samples::P0, {0, 1e6, 2e6, 3e6, 2e6, 0}).build();
  run.in.propellant = propellant;
  run.in.M = 0.1;
  run.imp.It = 100;
  run.ch.tq = 2;
  run.ch.fm_num = 0.04;
  run.ch.c_num = 900;
  return run;
}

TEST(CaseSummary, ErrorsAndWindowPressures) {
  korvel::Run run = six_samples(0);
  summarize_case(run);
  EXPECT_DOUBLE_EQ(20.0, run.sum.Efm);            // (0.05 - 0.04) * 100 / 0.05
  EXPECT_DOUBLE_EQ(10.0, run.sum.Ec);             // (1000 - 900) * 100 / 1000
  EXPECT_DOUBLE_EQ(8e6 / 3 / 1e5, run.sum.pmed);  // three intervals, not four samples
  EXPECT_EQ(30.0, run.sum.pmax);
}

TEST(CaseSummary, SingleSampleWindowHasNoFinitePmed) {
  korvel::Run run = six_samples(0);
  run.win.i_ti = 3;
  run.win.i_tf = 3;
  summarize_case(run);
  EXPECT_FALSE(std::isfinite(run.sum.pmed));
  EXPECT_EQ(20.0, run.sum.pmax);
}

TEST(CaseSummary, EmptyWindowGivesTheMostNegativePmax) {
  korvel::Run run = six_samples(0);
  run.win.i_ti = 4;
  run.win.i_tf = 3;
  summarize_case(run);
  EXPECT_EQ(0.0, run.sum.pmed);
  EXPECT_EQ(-std::numeric_limits<double>::max() / 1e5, run.sum.pmax);
}

// pm is the mean over all six samples (13.33 bar), below the window mean; Xc is taken there
// (tests/model/expected_values.py computes Xc, mc and mp again).
TEST(EmbarkedMasses, MeanOverTheWholeRecord) {
  korvel::Run run = six_samples(0);
  embarked_masses(run);
  EXPECT_DOUBLE_EQ(8e6 / 6, run.sum.pm);
  EXPECT_NEAR(0.3863198374251908, run.sum.Xc, 1e-15);
  EXPECT_DOUBLE_EQ(80.0, run.sum.mg);  // 0.04 kg/s over 2 s
  EXPECT_NEAR(50.361065712707955, run.sum.mc, 1e-12);
  EXPECT_NEAR(130.36106571270795, run.sum.mp, 1e-12);
  EXPECT_NEAR(run.sum.mg + run.sum.mc, run.sum.mp, 1e-12);
}

TEST(EmbarkedMasses, NoCondensedPhaseGivesThePropellantMassOfTheGas) {
  korvel::Run run = six_samples(9);  // a propellant without coefficients: Xc = 0
  embarked_masses(run);
  EXPECT_EQ(0.0, run.sum.Xc);
  EXPECT_EQ(0.0, run.sum.mc);
  EXPECT_EQ(run.sum.mg, run.sum.mp);
}

}  // namespace

}  // namespace korvel
