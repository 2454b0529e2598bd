/*
 * Checks the reconstruction of chamber pressure from measured thrust. For each window sample a
 * secant iteration seeks the pressure at which the thrust model gives the measured force, and each
 * sample starts from the pressure the one before ended on. The per-sample results are then
 * averaged and compared with the experimental totals. The tests drive either iterate_sample alone,
 * to see each trial, or reconstruct_pressure as a whole, to see the stored series, the log, the
 * screen and the stop on failure.
 */
#include "model/reconstruction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "model/thrust_model.h"
#include "support/expect_close.h"
#include "support/run_builder.h"

namespace korvel {

namespace {

// clang-format off
const std::string kHeading =
    " vai come\xE7" "ar o c\xE1" "lculo de c e Is\r\n"
    " vai come\xE7" "ar o c\xE1" "lculo da curva de velocidade de ejecao efetiva, fluxo de massa \r\n"
    " e press\xE3" "o de estagna\xE7\xE3" "o\r\n"
    " k, j (passos at\xE9" " convergir a dada for\xE7" "a e ponto de for\xE7" "a analisado\r\n";
// clang-format on

// Propellant 0, pa = 101325 Pa, Dg = 10 mm, tol = 1e-6, relax = 1, itmax = 100, dP0 = 1000 Pa,
// samples 10 ms apart, all of them in the window.
korvel::Run motor(int32_t expansao, const std::vector<double>& F) {
  // Sample numbers start at 1, so the window 1 to nc covers the whole record. The burn lasts one
  // interval less than the number of samples: two samples 10 ms apart give tf = 0.01 s.
  const int32_t nc = static_cast<int32_t>(F.size());
  RunBuilder b;
  b.record(0.01, F).window(1, nc).solve_series();
  Inputs& in = b.in();
  in.tol = 1e-6;
  in.relax = 1;
  in.itmax = 100;
  in.dP0 = 1000;
  in.propellant = 0;
  in.expansao = expansao;
  in.pa = 101325;
  in.Dg = 0.010;
  in.M = 0.0015;
  in.ti = 0;
  in.tf = 0.01 * (nc - 1);
  korvel::Run run = b.build();
  // Set by hand, as the impulse of the record {50, 100}: (50 + 100) / 2 * 0.01 = 0.75 N s. With M
  // = 0.0015 kg it gives c = 500 m/s. Tests with other forces keep this same value.
  run.imp.It = 0.75;
  return run;
}

// What a run leaves behind outside the Run itself: the log text, the screen text and whether it
// ended in a FatalStop.
struct Outcome {
  std::string log;
  std::string screen;
  bool stopped = false;
};

// Runs the reconstruction with log and screen in memory and the keyboard fed from a string, so
// that no test waits for a key. The outputs are declared outside the try block, which keeps what
// was written before a FatalStop readable. Any other exception goes on to the test.
Outcome reconstruct(korvel::Run& run, const std::string& keys = "\n") {
  Outcome out;
  Output log = Output::memory();
  Output screen = Output::memory();
  std::istringstream keyboard(keys);
  Console console{screen, keyboard};
  try {
    reconstruct_pressure(run, log, console);
  } catch (const FatalStop&) {
    out.stopped = true;
  }
  out.log = log.contents();
  out.screen = screen.contents();
  return out;
}

// The size check returns from this helper before the loop could index past the shorter list. The
// trace counts from 1, like the trial numbers in the log.
void expect_trials(const std::vector<double>& want, const std::vector<double>& got) {
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t j = 0; j < want.size(); ++j) {
    SCOPED_TRACE(j + 1);
    expect_close(want[j], got[j]);
  }
}

// The trial pressures of the worked example, from an independent evaluation of the same
// relations (tests/model/expected_values.py computes every long value of this file again). To
// three digits, throat exit: 102, 455, 639, 649, 649 kPa, then 650 kPa and 1.22 MPa three times;
// optimum expansion: 102, 455, 639, 634, 634 kPa, then 635, 671 kPa, 1.15, 1.13, 1.13 MPa.
TEST(IterateSample, WorkedExample) {
  // One measured force, the number of trials it needs and the pressures tried, in order.
  struct Sample {
    double Fm;
    int32_t k;
    std::vector<double> trials;
  };
  // clang-format off
  struct Case { int32_t expansao; Sample first, second; };
  // The first trial is the carried pressure plus dP0: 101325 + 100 + 1000 = 102425 for the first
  // sample. The second sample starts from the pressure found for the first, 648626.707 + 1000 =
  // 649626.707, so a change in the first result shifts all later trials.
  const Case cases[] = {
      {0,
       {50, 5, {102425, 454580.65768933517, 639331.00052716397, 648606.03071512317,
                648626.70713365427}},
       {100, 4, {649626.70713365427, 1215569.2248511428, 1218037.9550470216,
                 1218046.3338218255}}},
      {1,
       {50, 5, {102425, 454580.65768933517, 639340.72955882736, 634015.36362456181,
                634112.45130629372}},
       {100, 5, {635112.45130629372, 671337.5467338491, 1146149.7797398912, 1129889.5990015245,
                 1130282.4577150531}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "expansao " << c.expansao);
    korvel::Run run = motor(c.expansao, {50, 100});
    const double Ag = 0.7853981633974483 * run.in.Dg * run.in.Dg;
    double P = run.in.pa + 100.0;  // carried from the first sample to the second
    for (const Sample& sample : {c.first, c.second}) {
      SCOPED_TRACE(testing::Message() << "Fm " << sample.Fm);
      std::vector<double> trials;
      EXPECT_EQ(sample.k, iterate_sample(run.in, Ag, sample.Fm, P, run.ch.model, &trials));
      expect_trials(sample.trials, trials);
      // The pressure kept is the last one evaluated; the small step that passed the tolerance is
      // not added. So the model state left in run.ch.model belongs to exactly this pressure.
      EXPECT_EQ(trials.back(), P);
    }
  }
}

TEST(IterateSample, StartEvaluationUsesTheThroat) {
  korvel::Run run = motor(1, {50, 100});
  const double Ag = 0.7853981633974483 * run.in.Dg * run.in.Dg;
  // With no trials allowed, only the evaluation at the start pressure runs and its thrust stays in
  // the model state for the checks below.
  run.in.itmax = 0;
  double P = run.in.pa + 100.0;
  iterate_sample(run.in, Ag, 50, P, run.ch.model);
  expect_close(0.014229192449440214, run.ch.model.F_calc);  // about 14.2 mN
  P = 634112.45130629372;
  iterate_sample(run.in, Ag, 100, P, run.ch.model);
  // At this pressure optimum expansion would give 50 N, so 48.7 N shows that the throat exit was
  // used although expansao is 1.
  EXPECT_NEAR(48.7, run.ch.model.F_calc, 0.05);
}

TEST(ReconstructPressure, WorkedExampleThroatExit) {
  korvel::Run run = motor(0, {50, 100});
  const Outcome out = reconstruct(run);
  EXPECT_FALSE(out.stopped);
  // The errors are (experimental - numerical) / experimental in percent. For the mass flow (0.15 -
  // 0.108132) / 0.15 gives 27.9, and for c (500 - 687.687) / 500 gives -37.5, so a negative error
  // means the numerical value is the larger.
  EXPECT_EQ(kHeading +
                "           1           5\r\n"
                "           2           4\r\n"
                "Valores numericos  1.08132E-01  6.87687E+02  7.50000E-01\r\n"
                "Valores experimentais  1.50000E-01  5.00000E+02  7.50000E-01\r\n"
                "Erros Percentuais  2.79117E+01 -3.75374E+01  1.20032E-07\r\n",
            out.log);
  EXPECT_EQ("", out.screen);
  const Samples& s = run.s;
  expect_close(648626.70713365427, s.P0(1));
  expect_close(0.074790982998487021, s.fm(1));  // 74.8 g/s
  // c_inst is force over mass flow, 50 / 0.0747910 = 668.53 m/s. FP and FQML split the same force
  // into its pressure and momentum parts, 22.335 + 27.665 = 50 N.
  expect_close(668.52978559555163, s.c_inst(1));
  expect_close(22.335009249341546, s.FP(1));
  expect_close(27.664990579117532, s.FQML(1));
  expect_close(1218046.3338218255, s.P0(2));
  expect_close(0.14147380165024306, s.fm(2));
  expect_close(706.84465127131307, s.c_inst(2));
  expect_close(48.996671493327248, s.FP(2));
  expect_close(51.003328498165722, s.FQML(2));
  const Chamber& ch = run.ch;
  EXPECT_EQ(0.75 / 0.0015, ch.c);
  EXPECT_EQ(0.01, ch.tq);
  EXPECT_EQ(0.75 / 0.01, ch.Fmed);
  EXPECT_EQ(0.7853981633974483 * 0.010 * 0.010, ch.Ag);
  // With two samples the means are plain averages: (0.074791 + 0.141474) / 2 = 0.108132 kg/s, and
  // (668.53 + 706.84) / 2 = 687.69 m/s.
  expect_close(0.10813239232436504, ch.fm_num);
  expect_close(687.68721843343235, ch.c_num);
  expect_close(0.74999999909976023, ch.It_num);
  expect_close(1.2003196954898007e-07, ch.EIt, 1e-4);  // It - It_num: the leading digits cancel
}

TEST(ReconstructPressure, WorkedExampleOptimumExpansion) {
  korvel::Run run = motor(1, {50, 100});
  const Outcome out = reconstruct(run);
  EXPECT_EQ(kHeading +
                "           1           5\r\n"
                "           2           5\r\n"
                "Valores numericos  1.02133E-01  7.23194E+02  7.50000E-01\r\n"
                "Valores experimentais  1.50000E-01  5.00000E+02  7.50000E-01\r\n"
                "Erros Percentuais  3.19110E+01 -4.46388E+01  2.19031E-05\r\n",
            out.log);
  const Samples& s = run.s;
  expect_close(634112.45130629372, s.P0(1));  // 634 kPa
  // At optimum expansion the exit pressure equals pa, so the pressure part is exactly 0 and FQML
  // carries the whole force.
  EXPECT_EQ(0, s.FP(1));
  EXPECT_EQ(0, s.FP(2));
  expect_close(0.073098155531868408, s.fm(1));
  expect_close(684.01172598200981, s.c_inst(1));
  expect_close(49.999995531454708, s.FQML(1));
  expect_close(1130282.4577150531, s.P0(2));  // 1.13 MPa
  expect_close(0.13116876812334013, s.fm(2));
  expect_close(762.37638764585154, s.c_inst(2));
  expect_close(99.999971613828379, s.FQML(2));
}

TEST(ReconstructPressure, OnlyWindowSamplesAreWritten) {
  korvel::Run run = motor(0, {50, 50, 100, 50});
  // Sample 2 is now the first one solved, so it takes the start pressure and the five trials that
  // sample 1 has in the worked example, and sample 3 follows with four. Samples 1 and 4 must keep
  // their zeros.
  run.win.i_ti = 2;
  run.win.i_tf = 3;
  const Outcome out = reconstruct(run);
  EXPECT_NE(std::string::npos,
            out.log.find("           2           5\r\n           3           4\r\n"));
  for (int32_t i : {1, 4}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(0, run.s.P0(i));
    EXPECT_EQ(0, run.s.fm(i));
    EXPECT_EQ(0, run.s.c_inst(i));
    EXPECT_EQ(0, run.s.FP(i));
    EXPECT_EQ(0, run.s.FQML(i));
  }
  expect_close(1218046.3338218255, run.s.P0(3));
}

TEST(ReconstructPressure, EmptyAndOneSampleWindows) {
  struct Case {
    const char* name;
    int32_t i_tf;
    const char* samples;
  };
  // i_tf = 0 lies before the first sample, so nothing is solved. One sample is solved and logged
  // but spans no interval, so its means and impulse are 0 as well. Each error is then (x - 0) / x,
  // or 100 percent. The burn time comes from ti and tf, not from the window, so the experimental
  // values stay the same.
  const Case cases[] = {{"empty", 0, ""}, {"one sample", 1, "           1           5\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    korvel::Run run = motor(0, {50, 100});
    run.win.i_tf = c.i_tf;
    const Outcome out = reconstruct(run);
    EXPECT_EQ(kHeading + c.samples +
                  "Valores numericos  0.00000E+00  0.00000E+00  0.00000E+00\r\n"
                  "Valores experimentais  1.50000E-01  5.00000E+02  7.50000E-01\r\n"
                  "Erros Percentuais  1.00000E+02  1.00000E+02  1.00000E+02\r\n",
              out.log);
    EXPECT_EQ(100, run.ch.EIt);
  }
}

TEST(ReconstructPressure, SubsonicSample) {
  korvel::Run run = motor(1, {0.05});
  const Outcome out = reconstruct(run);
  EXPECT_NE(std::string::npos, out.log.find("           1           3\r\n"));
  ASSERT_LT(run.ch.model.Mopt, 1.0);
  expect_close(101676.81446463655, run.s.P0(1));
  EXPECT_EQ(0, run.s.FP(1));
  // A subsonic exit is at ambient pressure, so there is no pressure thrust, and force over mass
  // flow is simply the exit velocity.
  EXPECT_EQ(run.ch.model.V, run.s.c_inst(1));
  expect_close(32.540786448420313, run.s.c_inst(1));
}

TEST(ReconstructPressure, QuietSampleIsNotIterated) {
  korvel::Run run = motor(0, {0, 50, 100});
  const Outcome out = reconstruct(run);
  EXPECT_FALSE(out.stopped);
  EXPECT_NE(std::string::npos, out.log.find("           1           0\r\n"
                                            "           2           5\r\n"
                                            "           3           4\r\n"));
  // A sample without thrust is logged with 0 trials, gets the ambient pressure and keeps zeros
  // elsewhere. Ambient is also what it hands on, without the extra 100 Pa of a first sample, so
  // the next pressure differs from the worked example by about 3e-5 Pa.
  EXPECT_EQ(101325, run.s.P0(1));
  EXPECT_EQ(0, run.s.fm(1));
  EXPECT_EQ(0, run.s.c_inst(1));
  EXPECT_EQ(0, run.s.FP(1));
  EXPECT_EQ(0, run.s.FQML(1));
  // The next sample starts from pa: its first trial is pa + dP0.
  expect_close(648626.70710818167, run.s.P0(2));
  expect_close(0.074790982995464536, run.s.fm(2));
  expect_close(1218046.3338215249, run.s.P0(3));
}

// For so small a force the secant step lands at or below pa, where the model has no flow to
// compute. The trial then moves to half its height above pa instead: 1100, 550, 275, 137.5 and
// 68.75 Pa. From there the secant step stays above pa and the sixth trial converges.
TEST(IterateSample, TrialAtOrBelowAmbientGoesHalfWay) {
  korvel::Run run = motor(0, {1e-5});
  const double Ag = 0.7853981633974483 * run.in.Dg * run.in.Dg;
  double P = run.in.pa + 100.0;
  std::vector<double> trials;
  EXPECT_EQ(6, iterate_sample(run.in, Ag, 1e-5, P, run.ch.model, &trials));
  ASSERT_EQ(6u, trials.size());
  EXPECT_EQ(102425, trials[0]);
  EXPECT_EQ(101325 + 0.5 * (102425 - 101325), trials[1]);
  EXPECT_EQ(101600, trials[2]);
  EXPECT_EQ(101462.5, trials[3]);
  EXPECT_EQ(101393.75, trials[4]);
  expect_close(101325.02460951323, trials[5]);
  EXPECT_GT(P, run.in.pa);
}

// itmax is a double, and a trial runs only while its number does not exceed it: 0.9 allows none,
// and 4.9 allows four where sample 1 needs five. A tolerance of 1e300 accepts the first trial.
TEST(ReconstructPressure, TrialLimits) {
  struct Case {
    double itmax;
    double tol;
    bool stops;
    const char* samples;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1e-6, true, ""},
      {0.9, 1e-6, true, ""},
      {-3, 1e-6, true, ""},
      {1, 1e-6, true, ""},
      {1, 1e300, false, "           1           1\r\n           2           1\r\n"},
      {4.9, 1e-6, true, ""},
      {5, 1e-6, false, "           1           5\r\n           2           4\r\n"},
  };
  // clang-format on
  const std::string erro =
      "\r\nERRO 01- Metodo de calculo da pressao de estagnacao nao convergiu!!\r\n"
      "Entre em contato com o suporte\r\n \r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "itmax=" << c.itmax << " tol=" << c.tol);
    korvel::Run run = motor(0, {50, 100});
    run.in.itmax = c.itmax;
    run.in.tol = c.tol;
    const Outcome out = reconstruct(run);
    EXPECT_EQ(c.stops, out.stopped);
    EXPECT_EQ(c.stops ? erro : "", out.screen);
    if (c.stops) {
      // On a stop the log ends there: the sample that failed gets no line, and the closing tables
      // are not written.
      EXPECT_EQ(kHeading + c.samples, out.log);
    } else {
      EXPECT_EQ(0, out.log.find(kHeading + c.samples + "Valores numericos"));
    }
  }
}

TEST(ReconstructPressure, FirstTrialConvergedKeepsStartPlusIncrement) {
  korvel::Run run = motor(0, {50, 100});
  run.in.itmax = 1;
  run.in.tol = 1e300;
  reconstruct(run);
  EXPECT_EQ(101325 + 100.0 + 1000, run.s.P0(1));
  // The second sample adds dP0 to the 102425 Pa kept by the first, giving 103425 Pa.
  EXPECT_EQ(101325 + 100.0 + 1000 + 1000, run.s.P0(2));
}

// Samples without thrust need no trial, so even itmax = 0 lets them through; the run stops only at
// the third sample, the first with a force to match.
TEST(ReconstructPressure, QuietSamplesPassWithoutTrials) {
  korvel::Run run = motor(0, {0, 0, 50});
  run.in.itmax = 0;
  const Outcome out = reconstruct(run);
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(kHeading + "           1           0\r\n           2           0\r\n", out.log);
}

// A step exactly tol times the trial pressure is not converged.
TEST(ReconstructPressure, ToleranceIsStrict) {
  korvel::Run run = motor(0, {50});
  const double Ag = 0.7853981633974483 * run.in.Dg * run.in.Dg;
  ThrustState model;
  const double P_start = run.in.pa + 100.0, P_trial = P_start + run.in.dP0;
  thrust_model(run.in, Ag, P_start, ThrustMode::start, model);
  const double F_start = model.F_calc;
  thrust_model(run.in, Ag, P_trial, ThrustMode::trial, model);
  // The secant step written out with the factors in the order the solver uses, so that the ratio
  // below comes out with the same bits. The factor 1.0 is relax.
  const double step = ((P_start - P_trial) / (F_start - model.F_calc)) * 1.0 * (50 - model.F_calc);
  const double ratio = std::fabs(step / P_trial);

  // With tol equal to the ratio the first trial is refused and a second one runs. The next larger
  // double accepts the first. The same run can be used twice because each reconstruction starts
  // again from pa + 100.
  run.in.tol = ratio;
  EXPECT_NE(std::string::npos, reconstruct(run).log.find("           1           2\r\n"));
  run.in.tol = std::nextafter(ratio, 1e300);
  EXPECT_NE(std::string::npos, reconstruct(run).log.find("           1           1\r\n"));
}

}  // namespace

}  // namespace korvel
