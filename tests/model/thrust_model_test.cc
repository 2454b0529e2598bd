/*
 * Checks one evaluation of thrust at a given chamber pressure: gas properties, Mach number for
 * expansion to ambient, then mass flow, exit velocity, exit pressure and force. The value of
 * expansao selects the exit: 0 the throat, 1 optimum expansion, 2 a fixed diameter, which may need
 * an iterative solve for the exit Mach number. The start mode uses the throat instead of the
 * chosen exit. Results go into a state that the caller keeps between calls, so the tests also fix
 * which fields an evaluation leaves alone and that a memo changes nothing.
 */
#include "model/thrust_model.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "model/nozzle.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Inputs nozzle(int32_t expansao, double De = 0.02) {
  Inputs in;
  in.propellant = 0;
  in.expansao = expansao;
  in.pa = 101325;
  in.Dg = 0.010;
  in.De = De;
  in.tol = 1e-6;
  return in;
}

// Passed to the model apart from the inputs, which lets a test spoil Dg and still keep a valid
// throat area.
double throat_area(const Inputs& in) { return 0.7853981633974483 * in.Dg * in.Dg; }

// A state whose outputs no evaluation would produce, to see which ones an evaluation renews.
ThrustState stale() {
  ThrustState s;
  s.Gamma = s.T0 = s.R = s.Mopt = s.mdot = s.V = s.pe = s.F_calc = -7;
  s.Ee = s.Ds = s.Me = -7;
  return s;
}

// Starts from the stale state, so a field that still reads -7 afterwards was not written by this
// evaluation.
ThrustState evaluate(const Inputs& in, double P, ThrustMode mode) {
  ThrustState s = stale();
  thrust_model(in, throat_area(in), P, mode, s);
  return s;
}

// Exact comparison, for cases that must end in the same branch. Ee, Ds and Me are left out; tests
// that need them check them on their own.
void expect_same(const ThrustState& want, const ThrustState& got) {
  EXPECT_EQ(want.Gamma, got.Gamma);
  EXPECT_EQ(want.T0, got.T0);
  EXPECT_EQ(want.R, got.R);
  EXPECT_EQ(want.Mopt, got.Mopt);
  EXPECT_EQ(want.mdot, got.mdot);
  EXPECT_EQ(want.V, got.V);
  EXPECT_EQ(want.pe, got.pe);
  EXPECT_EQ(want.F_calc, got.F_calc);
}

TEST(ExitMachNumber, FixedDiameterExample) {
  const double Gamma = 1.2, P = 5.0e6, pa = 101325, Dg = 0.010;
  const double Mopt = mach_number(P, pa, Gamma);
  const double Ee = area_ratio(Mopt, Gamma);
  const double Ds = std::sqrt(Dg * Dg * Ee);
  EXPECT_NEAR(3.03, Mopt, 0.005);
  EXPECT_NEAR(6.98, Ee, 0.005);
  EXPECT_NEAR(0.0264, Ds, 0.00005);

  // An area ratio has two Mach numbers, one on each side of 1, and the start decides which is
  // found. The starts here match Mopt * (De / Ds)^2: with Ee = 6.98, 25 mm gives 3.03 * 6.25 /
  // 6.98 = 2.71 and leads to the supersonic value, while 15 mm gives 3.03 * 2.25 / 6.98, just
  // under 1, and leads to the subsonic one.
  const ExitMach wide = exit_mach_number(Mopt, Ds, Dg, 0.025, Gamma, 1e-6);
  expect_close(2.7095420834183863, wide.start);  // about 2.71
  EXPECT_EQ(5, wide.iterations);
  expect_close(2.946558278177697, wide.Me);                              // about 2.95
  expect_close(117598.31765669925, P * pressure_ratio(wide.Me, Gamma));  // about 118 kPa

  const ExitMach narrow = exit_mach_number(Mopt, Ds, Dg, 0.015, Gamma, 1e-6);
  expect_close(0.9754351500306191, narrow.start);  // about 0.975
  EXPECT_EQ(24, narrow.iterations);
  expect_close(0.2741876719047349, narrow.Me);  // the subsonic solution, about 0.274
  expect_close(4780280.829208454, P * pressure_ratio(narrow.Me, Gamma));  // about 4.78 MPa
}

TEST(ExitMachNumber, StopsAfterTenThousandIterations) {
  const double Gamma = 1.2, Dg = 0.010;
  const double Mopt = mach_number(5.0e6, 101325, Gamma);
  const double Ds = std::sqrt(Dg * Dg * area_ratio(Mopt, Gamma));
  const ExitMach never =
      exit_mach_number(Mopt, Ds, Dg, 0.025, Gamma, 0.0);  // |step| < 0 never holds
  // Reaching the limit raises no error: the last Mach number is returned, so a caller that cares
  // has to look at the iteration count.
  EXPECT_EQ(10000, never.iterations);
  EXPECT_NEAR(2.946558278177697, never.Me, 1e-12);
}

// Propellant 0 at 20 bar, Dg = 10 mm: each case against an independent evaluation of the same
// relations (tests/model/expected_values.py computes every long value of this file again).
TEST(ThrustModel, EachExpansionCase) {
  const double P = 2.0e6;
  const ThrustState throat = evaluate(nozzle(0), P, ThrustMode::trial);
  expect_close(1.0479386979349909, throat.Gamma);
  expect_close(1672.2012611809823, throat.T0);
  expect_close(201.20099475787629, throat.R);
  expect_close(2.4695879219842407, throat.Mopt);
  expect_close(0.23356107221552119, throat.mdot);
  expect_close(353.63759915984076, throat.V);
  expect_close(1191673.7819874003, throat.pe);
  // Momentum plus pressure thrust over the throat area: 0.233561 * 353.638 = 82.60 N, and (1191674
  // - 101325) * 7.854e-5 = 85.64 N, together 168.23 N.
  expect_close(168.23176991905001, throat.F_calc);

  const ThrustState optimum = evaluate(nozzle(1), P, ThrustMode::trial);
  EXPECT_EQ(throat.mdot, optimum.mdot);
  expect_close(825.46543066585048, optimum.V);
  EXPECT_EQ(101325, optimum.pe);
  EXPECT_EQ(optimum.mdot * optimum.V, optimum.F_calc);

  // The diameter for full expansion is 0.010 * sqrt(4.5012) = 0.0212 m. The exit of 20 mm is
  // smaller, so Me has to be solved for, and the gas leaves at 117.6 kPa, still above ambient.
  const ThrustState fixed = evaluate(nozzle(2, 0.02), P, ThrustMode::trial);
  EXPECT_EQ(throat.mdot, fixed.mdot);
  expect_close(4.5012407718858496, fixed.Ee);
  expect_close(0.02121612776141266, fixed.Ds);
  expect_close(2.4030180142693962, fixed.Me);
  expect_close(805.95244257869922, fixed.V);
  expect_close(117580.23464162521, fixed.pe);
  expect_close(189.51579978671197, fixed.F_calc);
}

// An exit of 50 mm is wider than the 21.2 mm needed for full expansion, so the result is that of
// expansao 1, bit for bit.
TEST(ThrustModel, WideEnoughExitIsOptimumExpansion) {
  const ThrustState fixed = evaluate(nozzle(2, 0.05), 2.0e6, ThrustMode::trial);
  expect_same(evaluate(nozzle(1), 2.0e6, ThrustMode::trial), fixed);
  expect_close(0.02121612776141266, fixed.Ds);
  EXPECT_EQ(-7, fixed.Me);  // no Newton solve
}

TEST(ThrustModel, StartModeUsesTheThroatInEveryCase) {
  const ThrustState throat = evaluate(nozzle(0), 2.0e6, ThrustMode::trial);
  for (int32_t expansao : {0, 1, 2, 5}) {
    SCOPED_TRACE(expansao);
    expect_same(throat, evaluate(nozzle(expansao), 2.0e6, ThrustMode::start));
  }
  EXPECT_NEAR(0.5644, pressure_ratio(1.0, 1.2), 0.0005);
}

// This is the pressure found for the subsonic sample in the reconstruction tests, about 352 Pa
// above ambient. The throat is not choked there, so the gas leaves at Mopt and at pa. The exit
// case and the mode then make no difference.
TEST(ThrustModel, SubsonicExitAtAmbientPressure) {
  const double P = 101676.81446463655;
  const ThrustState throat = evaluate(nozzle(0), P, ThrustMode::trial);
  ASSERT_LT(throat.Mopt, 1.0);
  expect_close(0.080682480534820925, throat.Mopt);
  expect_close(32.540786448420313, throat.V);
  EXPECT_EQ(101325, throat.pe);
  EXPECT_EQ(throat.mdot * throat.V, throat.F_calc);
  for (int32_t expansao : {1, 2, 5}) {
    SCOPED_TRACE(expansao);
    expect_same(throat, evaluate(nozzle(expansao), P, ThrustMode::trial));
    expect_same(throat, evaluate(nozzle(expansao), P, ThrustMode::start));
  }
}

// Below ambient Mopt is NaN and the evaluation goes no further, so flow, velocity, exit pressure
// and force keep what the state held before. A caller must not read them as results for this
// pressure.
TEST(ThrustModel, BelowAmbientRenewsOnlyTheProperties) {
  const ThrustState s = evaluate(nozzle(1), 90000, ThrustMode::trial);
  expect_close(gamma_correlation(0, 90000.0), s.Gamma);
  EXPECT_NE(-7, s.T0);
  EXPECT_NE(-7, s.R);
  EXPECT_TRUE(std::isnan(s.Mopt));
  EXPECT_EQ(-7, s.mdot);
  EXPECT_EQ(-7, s.V);
  EXPECT_EQ(-7, s.pe);
  EXPECT_EQ(-7, s.F_calc);
}

// Without a relation of their own these use the throat exit, not the V and pe of an earlier
// evaluation.
TEST(ThrustModel, UndefinedCasesUseTheThroat) {
  const ThrustState throat = evaluate(nozzle(0), 2.0e6, ThrustMode::trial);
  for (int32_t expansao : {3, -1, 99}) {
    SCOPED_TRACE(expansao);
    expect_same(throat, evaluate(nozzle(expansao), 2.0e6, ThrustMode::trial));
  }
  Inputs no_diameter = nozzle(2);
  no_diameter.Dg = kNaN;  // Ds is not a number; the throat area stays that of 10 mm
  ThrustState s = stale();
  // Comparisons of a NaN Ds with De are false, so the case can count neither as wide enough nor as
  // too narrow, and the throat result is expected.
  thrust_model(no_diameter, throat_area(nozzle(2)), 2.0e6, ThrustMode::trial, s);
  EXPECT_TRUE(std::isnan(s.Ds));
  expect_same(throat, s);
}

// The solve's memo gives every evaluation exactly what a fresh one gives, also for a pressure
// below pa repeated (Mopt NaN: mdot keeps the value of the evaluation before) and for a change of
// ambient pressure at the same trial pressure.
TEST(ThrustModel, MemoGivesWhatAFreshEvaluationGives) {
  struct Step {
    double P;
    ThrustMode mode;
    double pa;
  };
  // Each step differs from the one before in mode, pressure or pa, or in nothing at all. The last
  // but one changes pa alone, so a memo keyed only on the trial pressure would return a Mopt that
  // belongs to the old pa.
  const Step steps[] = {{2.0e6, ThrustMode::start, 101325}, {2.0e6, ThrustMode::trial, 101325},
                        {2.0e6, ThrustMode::trial, 101325}, {90000, ThrustMode::trial, 101325},
                        {90000, ThrustMode::start, 101325}, {3.0e6, ThrustMode::trial, 101325},
                        {3.0e6, ThrustMode::trial, 90000},  {3.0e6, ThrustMode::start, 90000}};
  for (int32_t expansao : {0, 1, 2}) {
    SCOPED_TRACE(expansao);
    // Both states live through all the steps, so that values left over from an earlier evaluation
    // are compared too.
    ThrustState fresh = stale(), kept = stale();
    ThrustMemo memo;
    for (const Step& step : steps) {
      Inputs in = nozzle(expansao, 0.02);
      in.pa = step.pa;
      thrust_model(in, throat_area(in), step.P, step.mode, fresh);
      thrust_model(in, throat_area(in), step.P, step.mode, kept, &memo);
      for (auto field : {&ThrustState::Gamma, &ThrustState::T0, &ThrustState::R, &ThrustState::Mopt,
                         &ThrustState::mdot, &ThrustState::V, &ThrustState::pe,
                         &ThrustState::F_calc, &ThrustState::Xc}) {
        // Compared as bits because Mopt is NaN in the steps at 90000 Pa with the higher pa, and
        // NaN is not equal to itself under EXPECT_EQ.
        EXPECT_EQ(std::bit_cast<uint64_t>(fresh.*field), std::bit_cast<uint64_t>(kept.*field));
      }
    }
  }
}

}  // namespace

}  // namespace korvel
