#include "simulation/motor_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "design/design_motors.h"
#include "input/ric_file.h"
#include "support/expect_close.h"

namespace korvel {
namespace {

TEST(MotorSimulation, MatchesTheDesignToolsStoredResultsOfItsBatesMotors) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  for (const test::StoredMotor& m : test::stored_bates_motors()) {
    SCOPED_TRACE(m.name);
    const DesignSimulation s = simulate_design(motor_design_from_text(m.ric, m.name));
    EXPECT_NEAR(s.Isp, m.Isp, 0.02 * m.Isp);
    EXPECT_NEAR(s.tq, m.tq, 0.02 * m.tq);
    EXPECT_NEAR(s.M, m.M, 0.02 * m.M);
  }
}

TEST(MotorSimulation, MatchesTheDesignToolsStoredResultOfItsRodAndTubeMotor) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const test::StoredMotor m = test::rod_and_tube_motor();
  const DesignSimulation s = simulate_design(motor_design_from_text(m.ric, m.name));
  EXPECT_NEAR(s.Isp, m.Isp, 0.02 * m.Isp);
  EXPECT_NEAR(s.tq, m.tq, 0.02 * m.tq);
  EXPECT_NEAR(s.M, m.M, 0.02 * m.M);
}

constexpr double kPi = 3.14159265358979323846;

// The design tool's two-grain motor at ignition, by hand: Kn from the two segments' cores and
// four ends, then the balance of the gas made and the gas through the throat.
TEST(MotorSimulation, StartsAtThePressureWhereTheGasMadeLeavesThroughTheThroat) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const MotorDesign d = motor_design_from_text(test::stored_bates_motors()[0].ric, "m.ric");
  const double D = 0.08305816611633224, c = 0.031750063500127004, L = 0.13970027940055882;
  const double area = 2 * (kPi * c * L + 2 * kPi / 4 * (D * D - c * c));
  const double At = kPi / 4 * 0.013970027940055883 * 0.013970027940055883;
  const double k = 1.21, R = 8314.462618 / 23.67, T = 3500;
  const double cstar = std::sqrt(R * T / k) / std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1)));
  const double P0 =
      std::pow(area / At * 1680.0037644662068 * 3.517054143255937e-05 * cstar, 1 / (1 - 0.3273));
  const DesignSimulation s = simulate_design(d);
  expect_close(area / At, s.Kn[0], 1e-12);
  expect_close(P0, s.P[0], 1e-12);
  expect_close(cstar, tab_cstar(d.propellant.tabs[0]), 1e-13);
  EXPECT_EQ(s.F[0], 0);
}

// The thrust of a step from its pressure: the exit's Mach number from the area ratio (Newton's
// method here, bisection in the program), the ideal thrust coefficient, and the losses.
TEST(MotorSimulation, ThrustIsTheIdealCoefficientTimesTheNozzlesLosses) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const MotorDesign d = motor_design_from_text(test::stored_bates_motors()[0].ric, "m.ric");
  const DesignSimulation s = simulate_design(d);
  const double k = 1.21, Dt = 0.013970027940055883, De = 0.034925069850139705;
  const double eps = De * De / (Dt * Dt);
  const double e = (k + 1) / (2 * (k - 1));
  double M = 3;
  for (int i = 0; i < 100; ++i) {
    const double base = 2 / (k + 1) * (1 + (k - 1) / 2 * M * M);
    const double f = std::pow(base, e) / M - eps;
    const double df = std::pow(base, e) * (-1 / (M * M)) +
                      e * std::pow(base, e - 1) * (2 / (k + 1)) * (k - 1) * M / M;
    M -= f / df;
  }
  const double pr = std::pow(1 + (k - 1) / 2 * M * M, -k / (k - 1));
  for (std::size_t i : {std::size_t{1}, std::size_t{40}, std::size_t{100}}) {
    SCOPED_TRACE(i);
    const double Pc = s.P[i], Pa = 101324.99674500001;
    const double ideal = std::sqrt(2 * k * k / (k - 1) * std::pow(2 / (k + 1), (k + 1) / (k - 1)) *
                                   (1 - std::pow(pr, (k - 1) / k))) +
                         (pr * Pc - Pa) / Pc * eps;
    const double div = (1 + std::cos(15 * kPi / 180)) / 2;
    const double throat = 0.99 - 0.0333 * (0.0038100076200152403 / Dt);
    const double Cf = div * throat * 0.9 * (0.99 * ideal + 0.01);
    expect_close(Cf * kPi / 4 * Dt * Dt * Pc, s.F[i], 1e-11);
  }
}

// Two segments of walls 10 and 15 mm, both ends inhibited, and a law r = 5 mm/s at every
// pressure (n = 0): the steps of 0.01 s take 0.05 mm each. The thinner segment stops when its web
// left is no more than the threshold 0.12 mm, at the first step past 9.88 mm (198), the other
// past 14.88 mm (298), which ends the burn; their slivers stay.
TEST(MotorSimulation, SegmentsBurnOutOneByOneLeavingTheirSliver) {
  MotorDesign d;
  for (double core : {0.030, 0.020}) {
    DesignGrain g;
    g.diameter = 0.050;
    g.core = core;
    g.length = 0.100;
    g.inhibited = InhibitedEnds::both;
    d.grains.push_back(g);
  }
  d.nozzle.throat = 0.010;
  d.nozzle.exit = 0.020;
  d.nozzle.efficiency = 0.9;
  d.propellant.density = 1800;
  d.propellant.tabs.push_back({0, 2e7, 0.005, 0, 1.2, 2000, 30});
  d.config.timestep = 0.01;
  d.config.burnout_web = 0.00012;
  const DesignSimulation s = simulate_design(d);
  ASSERT_EQ(s.t.size(), 299u);
  for (std::size_t i = 0; i < s.t.size(); ++i) {
    const int want = i < 198 ? 2 : i < 298 ? 1 : 0;
    if (s.burning[i] != want) ADD_FAILURE() << "step " << i << ": " << s.burning[i];
  }
  expect_close(2.98, s.tq, 1e-12);
  const double ring = kPi / 4 * (0.050 * 0.050 - 0.0498 * 0.0498) * 0.100 * 1800;
  expect_close(2 * ring, s.sliver, 1e-9);
  expect_close(kPi / 4 * (2 * 0.0025 - 0.0009 - 0.0004) * 0.100 * 1800, s.M, 1e-12);
}

// A span keeps what the whole run computes: the curves thinned to every k-th step (and the last)
// and the same totals; a run of a few steps stops there; a run from a receded grain starts at the
// pressure of its receded surfaces.
TEST(MotorSimulation, ASpanKeepsEveryKthStepOfTheWholeRun) {
  MotorDesign d;
  DesignGrain g;
  g.diameter = 0.044;
  g.core = 0.016;
  g.length = 0.07;
  d.grains = {g, g};
  d.nozzle.throat = 0.008;
  d.nozzle.exit = 0.02;
  d.propellant.density = 1800;
  d.propellant.tabs = {{0, 1e8, 8e-5, 0.3, 1.2, 1600, 40}};
  d.config.timestep = 0.001;
  const DesignSimulation whole = simulate_design(d);
  ASSERT_GT(whole.t.size(), 100U);
  const DesignSimulation kept = simulate_design(d, {0, 0, 7});
  const std::size_t last = whole.t.size() - 1;
  ASSERT_EQ(kept.t.size(), last / 7 + 1 + (last % 7 != 0 ? 1 : 0));
  for (std::size_t j = 0; j < kept.t.size(); ++j) {
    const std::size_t k = std::min(7 * j, last);
    SCOPED_TRACE(k);
    EXPECT_EQ(kept.t[j], whole.t[k]);
    EXPECT_EQ(kept.P[j], whole.P[k]);
    EXPECT_EQ(kept.F[j], whole.F[k]);
  }
  EXPECT_EQ(kept.It, whole.It);
  EXPECT_EQ(kept.Fmax, whole.Fmax);
  EXPECT_EQ(kept.Pmax, whole.Pmax);
  EXPECT_EQ(kept.t_out, whole.t_out);
  EXPECT_EQ(kept.tq, whole.tq);

  const DesignSimulation few = simulate_design(d, {0, 30, 1});
  ASSERT_EQ(few.t.size(), 31U);
  EXPECT_EQ(few.P.back(), whole.P[30]);

  // Receded by 2 mm: the cores 20 mm, the segments 66 mm long with both ends burning.
  const DesignSimulation receded = simulate_design(d, {0.002, 1, 1});
  const double core = 0.02, length = 0.066;
  const double area = 2 * (kPi * core * length + 2 * kPi / 4 * (0.044 * 0.044 - core * core));
  const double At = kPi / 4 * 0.008 * 0.008;
  EXPECT_NEAR(receded.Kn[0] / (area / At), 1, 1e-12);
  EXPECT_NEAR(receded.M / (1800 * 2 * kPi / 4 * (0.044 * 0.044 - core * core) * length), 1, 1e-12);
}

}  // namespace
}  // namespace korvel
