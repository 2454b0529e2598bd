#include "design/design_comparison.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/expect_close.h"

namespace korvel {
namespace {

TEST(DesignComparison, RiseFallAndValuesBetweenSamples) {
  const std::vector<double> t = {0, 1, 2, 3, 4}, F = {0, 10, 20, 10, 0};
  expect_close(0.1, rise_time(t, F));  // 5 % of 20 N, a tenth of the way to 10 N
  expect_close(3.9, fall_time(t, F));
  expect_close(15, curve_at(t, F, 1.5));
  expect_close(20, curve_at(t, F, 2));
  EXPECT_EQ(0, curve_at(t, F, 4.5));
  EXPECT_EQ(0, curve_at(t, F, -0.5));
}

// A design whose thrust is 100 N from its first step (0.1 s) to its last burning step (1.1 s),
// and a firing sampled every 0.1 s, 55 N at 1.0 s and 110 N from 1.1 s to 2.0 s: the rises are
// at 0.005 s and at 0.91 s, so the design moves by 0.905 s; the common window runs from its
// first step (1.005 s) to its last burning step (2.005 s), before the firing's fall (2.095 s),
// and holds ten samples where F and P differ by 10 N and 0.5 MPa.
TEST(DesignComparison, AlignsAtTheRiseAndTakesTheRmsOverTheCommonWindow) {
  DesignSimulation s;
  for (int i = 0; i <= 12; ++i) {
    s.t.push_back(0.1 * i);
    s.F.push_back(i == 0 || i == 12 ? 0 : 100);
    s.P.push_back(i == 12 ? 0 : 5e6);
    s.burning.push_back(i == 12 ? 0 : 1);
  }
  s.It = 110;
  s.Fmed = 100;
  s.Fmax = 100;
  s.tq = 1.2;
  s.Pmax = 5e6;
  s.Pmed = 5e6;
  s.M = 0.1;
  s.Isp = 110 / (0.1 * 9.80665);
  MeasuredFiring m;
  for (int i = 0; i <= 30; ++i) {
    const double t = 0.1 * i;
    m.t.push_back(t);
    const bool on = i >= 11 && i <= 20;
    m.F.push_back(on ? 110 : i == 10 ? 55 : 0);
    m.P.push_back(on ? 5.5e6 : i == 10 ? 3e6 : 1e5);
  }
  m.t_start = rise_time(m.t, m.F);
  m.t_end = fall_time(m.t, m.F);
  m.It = 99;
  m.Fmed = 110;
  m.Fmax = 110;
  m.tq = 0.9;
  m.M = 0.1;
  m.Pmax = 5.5e6;
  m.Pmed = 5.5e6;
  const DesignComparison c = compare_design(s, m);
  expect_close(0.005, c.t5_predicted);
  expect_close(0.91, c.t5_measured, 1e-12);
  expect_close(0.905, c.shift, 1e-12);
  expect_close(1.005, c.t_from, 1e-12);
  expect_close(2.005, c.t_to, 1e-12);
  expect_close(2.095, m.t_end, 1e-12);
  EXPECT_EQ(10, c.samples);  // 1.1 .. 2.0 s
  expect_close(100 * 10.0 / 110, c.rms_F, 1e-12);
  expect_close(100 * 0.5 / 5.5, c.rms_P, 1e-12);
  ASSERT_EQ(7u, c.figures.size());
  expect_close(-10, c.figures[0].difference, 1e-12);  // It: (99 - 110) / 110
  expect_close(10, c.figures[1].difference, 1e-12);
  expect_close(-25, c.figures[3].difference, 1e-12);  // tq: (0.9 - 1.2) / 1.2
  expect_close(10, c.figures[4].difference, 1e-12);
  expect_close(-10, c.figures[6].difference, 1e-12);  // Isp follows It
}

}  // namespace
}  // namespace korvel
