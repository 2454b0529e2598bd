/*
 * Exercises the choice of the burn window in a thrust record, from the scan for its first and last
 * sample to the extremes inside it. Each test loads samples and a rate into a WindowBench, sets
 * the case's inputs, runs burn_window, scan_burn or find_extremes, and reads the results back from
 * the shared run. For burn_window the screen and log texts are also compared, byte for byte in
 * most tests, so a change of field width or line ending fails here. Sample numbers count from 1,
 * so sample 11 at 1000 Hz lies at 0.010 s.
 */
#include "analysis/burn_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/automatic_definition.h"
#include "analysis/window_fixture.h"
#include "core/errors.h"
#include "support/case_folder.h"

namespace korvel {

namespace {

// Must stay above the two start texts: objects at namespace scope in one file are initialised in
// the order of their definitions, and both texts copy this one.
const std::string kHeading = " j  It        Dif(%)    Fcor      tq        Fmed";
// The screen gets plain ASCII while the log gets the accented letters as single Latin-1 bytes. The
// log literals are split after an escape such as \xE7 because a hex escape swallows every hex
// digit that follows, here the a of "ar".
const std::string kConsoleStart =
    " Comecara a definicao automatica da curva de empuxo\r\n" + kHeading;
// clang-format off
const std::string kLogStart =
    " Come\xE7" "ar\xE1" " a definicao automatica da curva de empuxo\r\n" + kHeading;
// clang-format on

std::vector<double> repeat(double F, int n) { return std::vector<double>(n, F); }
std::vector<double> join(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The nine lines of the burn-window record with the rendered fields.
std::string window_record(const char* fm, const char* Fmin, const char* tmin_ti, const char* tmin,
                          const char* Fmax, const char* tmax_ti, const char* tmax, const char* nmax,
                          const char* nc) {
  // clang-format off
  return std::string("fm  = fluxo de massa m\xE9" "dio = M/tq (g/s) = ") + fm + "\r\n" +
         "Fmin = empuxo m\xED" "nimo (N) = " + Fmin + "\r\n" +
         "tmin-ti = tempo corrigido do empuxo m\xED" "nimo (s) = " + tmin_ti + "\r\n" +
         "tmin    = tempo original do empuxo m\xED" "nimo (s)  = " + tmin + "\r\n" +
         "Fmax = empuxo m\xE1" "ximo (N) = " + Fmax + "\r\n" +
         "tmax-ti = tempo corrigido do empuxo m\xE1" "ximo (s) = " + tmax_ti + "\r\n" +
         "tmax    = tempo original do empuxo m\xE1" "ximo (s)  = " + tmax + "\r\n" +
         "nmax = n\xFA" "mero m\xE1" "ximo de pontos para a curva de empuxo = " + nmax + "\r\n" +
         "nc = n\xFA" "mero de pontos da curva processada = " + nc + "\r\n";
  // clang-format on
}

// 1000 Hz: ten quiet samples, a rise over five samples to 100 N, 1 s flat, a fall over five
// samples to 0 and quiet samples up to 1100.
std::vector<double> trapezoid() {
  // By sample number: 11 to 15 rise from 20 to 100 N, 16 to 1015 stay flat, 1016 to 1019 fall from
  // 80 to 20 N, and 1020 is the first zero after the burn.
  return join({repeat(0, 10),
               {20, 40, 60, 80, 100},
               repeat(100, 1000),
               {80, 60, 40, 20, 0},
               repeat(0, 80)});
}

// The first cut-off is half the largest force and each further round halves it. Dif is the
// relative change of It, so round 1, with nothing before it, shows 1. The window ends up as
// samples 11 to 1018, hence tq = 1.007 s, and 99.30487 g/s over that time gives back the 100 g of
// propellant.
TEST(BurnWindow, TrapezoidalBurn) {
  WindowBench b(trapezoid(), 1000);
  b.run.in.automatico = 1;
  b.run.in.tqmin = 0.1;
  b.run.in.nmax = 2000;
  b.run.win.i_ti = b.run.win.i_tf = 1;
  burn_window(b.run, b.log, b.console);
  // Round 1 (Fcor 50) keeps 40 N .. the falling 60 N: It = 200740 * 0.0005, tq = 1.005 s.
  // Round 2 (Fcor 25) adds the 20 N and the falling 40 N: Dif = 0.08 / 100.45 stops.
  const std::string rows =
      " 1  1.00E+02  1.00E+00  5.00E+01  1.01E+00  9.99E+01\r\n"
      " 2  1.00E+02  7.96E-04  2.50E+01  1.01E+00  9.98E+01\r\n";
  EXPECT_EQ(kConsoleStart + "\r\n" + rows, b.screen.contents());
  EXPECT_EQ(kLogStart + "\r\n" + rows +
                window_record("   9.930487E+01", "   2.000000E+01", "  0.0000000E+00",
                              "  1.0000000E-02", "   1.000000E+02", "  4.0000000E-03",
                              "  1.4000000E-02", "    2000", "  1100"),
            b.log.contents());
  EXPECT_EQ(11, b.run.win.i_ti);
  EXPECT_EQ(1018, b.run.win.i_tf);
  // The cut-off of the last round is left in the inputs, and ti and tf are overwritten with the
  // times of the samples found.
  EXPECT_EQ(25.0, b.run.in.Fcor);
  EXPECT_EQ(b.run.s.t(11), b.run.in.ti);
  EXPECT_EQ(b.run.s.t(1018), b.run.in.tf);
  EXPECT_EQ(b.run.s.t(15), b.run.win.tmax);  // the first of the 100 N samples
}

TEST(BurnWindow, ToleranceOfOneGivesOneRound) {
  WindowBench b(trapezoid(), 1000);
  b.run.in.automatico = 1;
  b.run.in.tqmin = 0.1;
  // The Dif of round 1 is exactly 1, so a tolerance of 1 also shows that equality is enough to
  // stop.
  b.run.in.tolIt = 1;
  burn_window(b.run, b.log, b.console);
  EXPECT_EQ(kConsoleStart + "\r\n" + " 1  1.00E+02  1.00E+00  5.00E+01  1.01E+00  9.99E+01\r\n",
            b.screen.contents());
  EXPECT_EQ(50.0, b.run.in.Fcor);  // not halved after the last round
  EXPECT_EQ(12, b.run.win.i_ti);
  EXPECT_EQ(1017, b.run.win.i_tf);
}

TEST(BurnWindow, CutOffDownToFzeroStops) {
  // tolIt < 0 never stops; the rounds end when Fcor has come down to Fzero = 0.5.
  WindowBench b({0, 2, 8, 8, 8, 8, 8, 8, 8, 8, 1, 0}, 100);
  b.run.in.automatico = 1;
  b.run.in.tolIt = -1;
  burn_window(b.run, b.log, b.console);
  // Round 2 finds the same window, so its Dif is 0 and still does not stop a negative tolerance.
  // In round 3 the 1 N sample is no longer below the cut-off of 1 N, and the closing 0 does not
  // end the burn either: tq grows from 0.08 to 0.10 s and It from 0.61 to 0.66, so Dif = 0.05 /
  // 0.66.
  EXPECT_EQ(kConsoleStart + "\r\n" +
                " 1  6.10E-01  1.00E+00  4.00E+00  8.00E-02  7.62E+00\r\n"
                " 2  6.10E-01  0.00E+00  2.00E+00  8.00E-02  7.62E+00\r\n"
                " 3  6.60E-01  7.58E-02  1.00E+00  1.00E-01  6.60E+00\r\n"
                " 4  6.60E-01  0.00E+00  5.00E-01  1.00E-01  6.60E+00\r\n",
            b.screen.contents());
  EXPECT_EQ(0.5, b.run.in.Fcor);
  EXPECT_EQ(2, b.run.win.i_ti);
  EXPECT_EQ(12, b.run.win.i_tf);  // the last round's scan ran to the end of the record
}

TEST(BurnWindow, AllZeroRecord) {
  WindowBench b(repeat(0, 20), 100);
  b.run.in.automatico = 1;
  burn_window(b.run, b.log, b.console);
  // It = 0, so Dif = 0/0 does not stop; Fzero >= Fcor = 0 does.
  EXPECT_EQ(kConsoleStart + "\r\n" + " 1  0.00E+00       NaN  0.00E+00  1.90E-01  0.00E+00\r\n",
            b.screen.contents());
  EXPECT_EQ(0.0, b.run.in.Fcor);
  EXPECT_EQ(1, b.run.win.i_ti);
  EXPECT_EQ(20, b.run.win.i_tf);
  EXPECT_EQ(0.0, b.run.win.Fmax);
  // All twenty samples are equal and the first one counts, at time 0.
  EXPECT_EQ(0.0, b.run.win.tmax);
}

TEST(BurnWindow, TenThousandRoundsAtMost) {
  WindowBench b(repeat(0, 20), 100);
  b.run.in.automatico = 1;
  // The cut-off stays 0 on a zero record, above this Fzero, and Dif stays NaN, which no comparison
  // with the tolerance accepts.
  b.run.in.Fzero = -1;  // nothing stops the rounds but their number
  burn_window(b.run, b.log, b.console);
  const std::vector<std::string> console = records(b.screen.contents());
  ASSERT_EQ(2u + 10000u, console.size());
  // Two heading lines come first, so index 2 + 98 holds round 99, the last number that fits two
  // columns.
  EXPECT_EQ("99", console[2 + 98].substr(0, 2));
  EXPECT_EQ("**", console[2 + 99].substr(0, 2));  // round 100 does not fit I2
  EXPECT_EQ("**", console.back().substr(0, 2));
  const std::vector<std::string> log = records(b.log.contents());
  // The window record takes the last nine lines, which puts the last row tenth from the end.
  EXPECT_EQ(console.back(), log[log.size() - 10]);  // the last row, then the window record
}

TEST(ScanBurn, Shapes) {
  struct Case {
    const char* what;
    std::vector<double> F;
    int32_t seed_ti, i_ti, i_tf;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Ten samples at 100 Hz last longer than the 0.05 given to the scan, and that decides what a
  // two-sample dip does. After this stretch the dip ends the burn at sample 11; after a single 60
  // N sample it restarts the burn, moving i_ti to 5. Zeros act differently from small positive
  // samples: they neither move i_ti nor end the burn, so a fall straight to zero runs on to sample
  // 15, the end of the record.
  const std::vector<double> burn10 = repeat(60, 10);
  // clang-format off
  const Case cases[] = {
      {"one-sample dip keeps i_ti", join({{0, 10, 60, 30}, repeat(60, 7), {10, 0}}), 1, 2, 11},
      {"two-sample dip moves i_ti", join({{0, 10, 60, 30, 20}, repeat(60, 7), {10, 0}}), 1, 5,
       12},
      {"long dip ends the burn", join({{10}, burn10, {30, 30}, repeat(60, 5), {10}}), 1, 1, 11},
      {"falls straight to zero", join({{0, 10}, burn10, {0, 0, 0}}), 1, 2, 15},
      {"rises from zero: seed kept", join({{0, 0}, burn10, {10, 0}}), 1, 1, 12},
      {"rises from zero: seed 3", join({{0, 0}, burn10, {10, 0}}), 3, 3, 12},
      {"NaN passed over", join({{10, 60, nan}, repeat(60, 6), {10}}), 1, 1, 9},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowBench b(c.F, 100);
    // Goes in as the seed and comes out as the result; it keeps the seed when the scan finds no
    // better start.
    int32_t i_ti = c.seed_ti;
    int32_t i_tf = 1;
    scan_burn(b.run.s, b.run.rec.nc, 50.0, 0.05, i_ti, i_tf);
    EXPECT_EQ(c.i_ti, i_ti);
    EXPECT_EQ(c.i_tf, i_tf);
  }
}

TEST(BurnWindow, CaseFileWindow) {
  WindowBench b({0, 10, 0, 0, 40, 0}, 100);
  b.run.in.M = 0.05;
  b.run.in.nmax = 7;
  b.run.in.ti = 0.01;
  b.run.in.tf = 0.04;
  b.run.in.Fcor = 12.5;
  b.run.win.i_ti = 2;
  b.run.win.i_tf = 5;
  burn_window(b.run, b.log, b.console);
  // With the window taken from the case file there are no rounds, so the screen stays empty.
  EXPECT_EQ("", b.screen.contents());
  // The zeros inside the window are replaced by a straight line between their neighbours, 10 +
  // 30/3 = 20 and then 30; the zeros outside it, samples 1 and 6, stay.
  EXPECT_EQ((std::vector<double>{0, 10, 20, 30, 40, 0}), b.F());
  EXPECT_EQ(
      window_record("   1.666667E+03", "   1.000000E+01", "  0.0000000E+00", "  1.0000000E-02",
                    "   4.000000E+01", "  3.0000000E-02", "  4.0000000E-02", "       7", "     6"),
      b.log.contents());
  EXPECT_EQ(12.5, b.run.in.Fcor);
  EXPECT_EQ(0.01, b.run.in.ti);
  EXPECT_EQ(0.04, b.run.in.tf);
}

TEST(BurnWindow, EmptyWindow) {
  WindowBench b({5, 5, 5, 5}, 100);
  b.run.in.nmax = 5;
  b.run.in.ti = 0.02;
  b.run.in.tf = 0.01;
  // The end lies before the start, so tq = -0.01 s and the mass flow comes out negative: 100 g /
  // -0.01 s = -1.0E+04.
  b.run.win.i_ti = 3;
  b.run.win.i_tf = 2;
  burn_window(b.run, b.log, b.console);
  // No sample is visited, so the extremes keep their starting values, the largest double for Fmin
  // and its negative for Fmax, with times of 0; less ti = 0.02 s, these print as -0.02. The
  // three-digit exponent pushes the E out of the field.
  EXPECT_EQ(
      window_record("  -1.000000E+04", "   1.797693+308", " -2.0000000E-02", "  0.0000000E+00",
                    "  -1.797693+308", " -2.0000000E-02", "  0.0000000E+00", "       5", "     4"),
      b.log.contents());
  EXPECT_EQ(-std::numeric_limits<double>::max(), b.run.win.Fmax);
  EXPECT_EQ(std::numeric_limits<double>::max(), b.run.win.Fmin);
}

TEST(FindExtremes, FirstOfEqualSamples) {
  struct Case {
    std::vector<double> F;
    int32_t i_ti, i_tf;
    double Fmax, tmax, Fmin, tmin;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // clang-format off
  const Case cases[] = {
      {{9, 3, 1, 3, 1, 9}, 2, 5, 3, 0.125, 1, 0.25},
      {{9, 3, 1, 3, 1, 9}, 4, 4, 3, 0.375, 3, 0.375},  // one sample
      {{9, nan, 2, 1, 9}, 2, 4, 2, 0.25, 1, 0.375},    // not a number is passed over
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.F));
    // At 8 Hz the times are multiples of 0.125 s, exact in binary, so they can be compared for
    // equality. The 9 N samples lie outside the windows and would show up as Fmax if the limits
    // slipped by one.
    WindowBench b(c.F, 8);
    b.run.win.i_ti = c.i_ti;
    b.run.win.i_tf = c.i_tf;
    find_extremes(b.run);
    EXPECT_EQ(c.Fmax, b.run.win.Fmax);
    EXPECT_EQ(c.tmax, b.run.win.tmax);
    EXPECT_EQ(c.Fmin, b.run.win.Fmin);
    EXPECT_EQ(c.tmin, b.run.win.tmin);
  }
}

// The negative times are refused here with automatico 0 and 2; the next test has them accepted
// with 1.
TEST(BurnWindow, RejectsWhatLeavesTheWindowWithoutSamples) {
  struct Case {
    const char* what;
    int32_t nc, w, nmax, automatico;
    double ti, tf;
    const char* says;
  };
  // clang-format off
  const Case cases[] = {
      {"empty record", 0, 100, 10, 0, 0, 1, "./entrada/registro.txt esta vazio (nc = 0)"},
      {"empty record, automatic", 0, 100, 10, 1, 0, 1, "(nc = 0)"},
      {"negative nmax", 0, 100, -4, 0, 0, 1, "nmax = -4 em ./entrada/caso.txt"},
      {"zero frequency", 3, 0, 10, 0, 0, 1, "w = 0 em ./entrada/caso.txt"},
      {"negative frequency", 3, -100, 10, 1, 0, 1, "w = -100 em"},
      {"negative ti", 3, 100, 10, 0, -0.25, 1, "ti = -0.25 s em ./entrada/caso.txt"},
      {"negative tf", 3, 100, 10, 2, 0, -1e-3, "tf = -0.001 s em"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bench is always built at 100 Hz; the frequency under test goes into the inputs
    // afterwards.
    WindowBench b(repeat(7, c.nc), 100);
    b.run.in.original = "registro.txt";
    b.run.in.arquivo_caso = "caso.txt";
    b.run.in.w = c.w;
    b.run.in.nmax = c.nmax;
    b.run.in.automatico = c.automatico;
    b.run.in.ti = c.ti;
    b.run.in.tf = c.tf;
    b.run.win.i_ti = b.run.win.i_tf = 1;
    try {
      burn_window(b.run, b.log, b.console);
      // Reached only when nothing was thrown. FAIL also returns from the test, so the remaining
      // cases are then not run.
      FAIL() << "no error";
    } catch (const CaseError& e) {
      const std::string message = e.what();
      EXPECT_NE(std::string::npos, message.find(c.says)) << message;
      // Searching backwards from position 0 can match only there, so this asks that the message
      // begin with the prefix.
      EXPECT_EQ(0, message.rfind("ERRO: ", 0)) << message;
      EXPECT_EQ(std::string::npos, message.find('\n')) << message;
    }
    // The inputs must be checked before the first write: a refused case leaves both outputs empty.
    EXPECT_EQ("", b.log.contents());
    EXPECT_EQ("", b.screen.contents());
  }
}

TEST(BurnWindow, AutomaticSeedWithoutSampleStartsAtOne) {
  // Negative case-file times give no seed; the burn rises from the first sample straight above
  // Fcor, so i_ti keeps its seed.
  WindowBench b(join({repeat(60, 10), {10}}), 100);
  b.run.in.automatico = 1;
  b.run.in.ti = -1;
  b.run.in.tf = -1;
  b.run.in.tolIt = 1;
  burn_window(b.run, b.log, b.console);
  EXPECT_EQ(1, b.run.win.i_ti);
  EXPECT_EQ(10, b.run.win.i_tf);
  // The negative ti is overwritten with the time of sample 1.
  EXPECT_EQ(0.0, b.run.in.ti);
}

}  // namespace

}  // namespace korvel
