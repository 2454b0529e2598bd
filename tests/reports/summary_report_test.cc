/*
 * Writes the summary report of a hand-filled run into a case folder and compares it line by line
 * with the expected text. class_f_motor sets the results that the analysis would normally leave in
 * the run, so only the writer is exercised. The expected report is kept as one constant per
 * section, and joined() strings them together in report order. A test that changes an input swaps
 * or drops just the section it affects.
 */
#include "reports/summary_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_builder.h"
#include "text/layout.h"

namespace korvel {

namespace {

// The text must not be longer than length: the unsigned difference would wrap and std::string
// would throw.
std::string padded(const std::string& text, std::size_t length) {
  return text + std::string(length - text.size(), ' ');
}

// A motor of class F: It = 45 N.s over tq = 2 s (Fmed = 22.5 N, designation 23), optimum
// expansion, five samples with the window 2..4 at 10, 40 and 10 bar.
korvel::Run class_f_motor() {
  korvel::Run run =
      RunBuilder().samples(5).window(2, 4).series(&Samples::P0, {0, 1e6, 4e6, 1e6, 0}).build();
  // The results set below agree with these inputs: c = It / M = 45 / 0.1 = 450 m/s and Fmed = 45 /
  // 2 = 22.5 N. The _num figures are a little lower on purpose, so that the printed errors are not
  // zero.
  Inputs& in = run.in;
  in.caso = padded("meu caso", 90);
  in.titulo = padded("Ensaio 1", 90);
  in.original = padded("registro.txt", 50);
  in.ti = 0.5;
  in.tf = 2.5;
  in.Fcor = 10;
  in.M = 0.1;
  in.w = 100;
  in.nmax = 1000;
  in.expansao = 1;
  in.propellant = 0;
  run.rec.dt = 0.01;
  run.win.Fmax = 30;
  run.win.Fmin = 5;
  run.imp.It = 45;
  run.ch.tq = 2;
  run.ch.Fmed = 22.5;
  run.ch.c = 450;
  run.ch.fm_num = 0.045;
  run.ch.c_num = 440;
  run.ch.It_num = 44;
  run.ch.EIt = (45.0 - 44.0) * 100 / 45.0;
  run.cls.classe = "F   ";
  return run;
}

// The run is not const because the writer also stores figures in run.sum, which a test can check
// afterwards. The case name is padded with blanks to 90 characters, so it is trimmed to find the
// file.
std::string written_report(korvel::Run& run, std::string* log_contents = nullptr) {
  CaseFolder folder;
  InFolder here(folder);
  Output log = Output::memory();
  write_summary_report(run, log);
  if (log_contents != nullptr) *log_contents = log.contents();
  return folder.read("resultados/" + std::string(trimmed(run.in.caso)) + "_saida_A.txt");
}

// clang-format off
const std::vector<std::string> kHeader = {
    "#",
    "#  Sa\xED" "da do programa KORVEL, vers\xE3" "o de 11 Nov 2015",
    "#",
    "#  Caso   = meu caso",
    "#",
    "#  T\xED" "tulo = Ensaio 1",
    "#",
};

// M is held in kilograms and printed in grams: 0.1 becomes 1.0E+02. nc is 5, the samples of the
// run, not the three of its window.
const std::vector<std::string> kData = {
    "",
    "",
    " ---------- DADOS ----------",
    "",
    "",
    "   original = nome do arquivo de dados originais de eMuxo versus tempo = registro.txt",
    "",
    "   ti = tempo original inicial (s) =   5.0000000E-01",
    "",
    "   tf = tempo original final (s)   =   2.5000000E+00",
    "",
    "   Fcor = valor de corte do empuxo da curva de empuxo (N) =    1.000000E+01",
    "",
    "   M = massa de propelente (g) =    1.000000E+02",
    "",
    "   w = freq\xFC" "\xEA" "ncia da aquisi\xE7\xE3" "o de dados (Hz) =    100",
    "",
    "   dt = intervalo de tempo entre duas medidas (s) =   1.0000000E-02",
    "",
    "   go = acelera\xE7\xE3" "o gravitacional ao n\xED" "vel do mar (m/s2) =    9.806650E+00",
    "",
    "   nmax = n\xFA" "mero m\xE1" "ximo de pontos para a curva de empuxo =     1000",
    "   nc = n\xFA" "mero de pontos da curva processada =      5",
};

// The literals are split after a hex escape because the escape takes in every hex digit that
// follows: "\xE9dio" would read the d as part of the number.
const std::vector<std::string> kMainResults = {
    "",
    "",
    " ---------- RESULTADOS PRINCIPAIS ----------",
    "",
    "",
    "   It  = impulso total real (Ns) =    4.500000E+01",
    "",
    "   Fmed   = empuxo m\xE9" "dio (N) =    2.250000E+01",
    "",
    "   tq     = tempo de queima (s) =   2.0000000E+00",
    "",
    "   classe = classifica\xE7\xE3" "o do motor =   F   23",
};

// fm = 100 g / 2 s = 50 g/s, and Is = c / go = 450 / 9.80665 = 45.88723 s.
const std::vector<std::string> kOtherResults = {
    "",
    "",
    " ---------- OUTROS RESULTADOS ----------",
    "",
    "",
    "   fm  = fluxo de massa m\xE9" "dio = M/tq (g/s) =    5.000000E+01",
    "",
    "   c   = velocidade de exaust\xE3" "o efetiva m\xE9" "dia (m/s) =    4.500000E+02",
    "",
    "   Is  = impulso espec\xED" "fico m\xE9" "dio (s) =    4.588723E+01",
};

// The last two columns divide by the mean: 30 / 22.5 = 1.333333 and 5 / 22.5 = 0.2222222.
const std::vector<std::string> kStatistics = {
    "",
    "",
    " --- vari\xE1" "vel ---   --- m\xE9" "dia -----   --- m\xE1" "ximo ----   --- m\xED" "nimo ----"
    "   -- max / med --   -- min / med --",
    "",
    " F real [N] .....      2.250000E+01      3.000000E+01      5.000000E+00      1.333333E+00"
    "      2.222222E-01",
};

// Errors are relative to the real figures: Efm = (50 - 45) * 100 / 50 = 10 % and Ec = (450 - 440)
// * 100 / 450 = 2.222222 %. Pressures go from Pa to bar, so the peak of 4e6 prints as 40.
const std::vector<std::string> kOptimumExpansion = {
    "",
    "",
    " ---------- RESULTADOS ADMITINDO EXPANS\xC3" "O \xD3" "TIMA ----------",
    "",
    "",
    "   fm  = fluxo de massa m\xE9" "dio = M/tq (g/s) =    4.500000E+01",
    "",
    "   c   = velocidade de exaust\xE3" "o efetiva m\xE9" "dia (m/s) =    4.400000E+02",
    "",
    "   It  = impulso total (N.s) =    4.400000E+01",
    "",
    "   Efm = erro do fluxo de massa (%) =    1.000000E+01",
    "",
    "   Ec  = erro da velocidade de exaust\xE3" "o efetiva m\xE9" "dia (%) =    2.222222E+00",
    "",
    "   EIt = erro do impulso total (%) =    2.222222E+00",
    "",
    "   pmed = press\xE3" "o m\xE9" "dia (Bar) =    3.000000E+01",
    "",
    "   pmax = press\xE3" "o m\xE1" "xima (Bar) =    4.000000E+01",
};

// mg = 0.045 kg/s * 2000 = 90 g; Xc at pm = 6e6 / 5 Pa (the whole record) is 0.3833047505810079.
const std::vector<std::string> kMasses = {
    "",
    "",
    std::string(75, '-'),
    "",
    "   9.000000E+01 = Massa de gases embarcada estimada (g)",
    "   5.593918E+01 = Massa de condensado embarcada estimada (g)",
    "   1.459392E+02 = Massa de propelente embarcada estimada (g)",
};
// clang-format on

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The masses at the end follow from 90 g of gas and Xc = 0.3833048: the condensate is 90 * Xc / (1
// - Xc) = 55.93918 g, and the sum is 145.9392 g.
TEST(SummaryReport, WholeReportOfAClassFMotor) {
  korvel::Run run = class_f_motor();
  std::string log;
  const std::string report = written_report(run, &log);
  // clang-format off
  EXPECT_EQ(" vai come\xE7" "ar a escrita da sa\xED" "da A\r\n", log);
  // clang-format on
  ASSERT_GE(report.size(), 2u);
  // With fewer than two bytes, size() - 2 would wrap and substr would throw, hence the ASSERT
  // before it.
  EXPECT_EQ("\r\n", report.substr(report.size() - 2));
  EXPECT_EQ(joined({kHeader, kData, kMainResults, kOtherResults, kStatistics, kOptimumExpansion,
                    kMasses}),
            records(report));
}

TEST(SummaryReport, ExpansionTitles) {
  // clang-format off
  struct Case { int32_t expansao; std::string heading; };
  const Case cases[] = {
      // clang-format off
      {0, " ---------- RESULTADOS ADMITINDO EXPANS\xC3" "O AT\xC9" " A GARGANTA ----------"},
      {2, " ---------- RESULTADOS ADMITINDO EXPANS\xC3" "O AT\xC9" " UM DI\xC2" "METRO FIXO ----------"},
  };
  // clang-format on
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expansao);
    korvel::Run run = class_f_motor();
    run.in.expansao = c.expansao;
    std::vector<std::string> want = kOptimumExpansion;
    // Entry 2 is the heading, after two empty lines. The figures below it stay the same because
    // the writer takes them from the run, where they are fixed.
    want[2] = c.heading;
    EXPECT_EQ(joined({kHeader, kData, kMainResults, kOtherResults, kStatistics, want, kMasses}),
              records(written_report(run)));
  }
}

// No expansion section: the rule follows the statistics row after its two empty lines, and the
// masses are still formed and printed.
TEST(SummaryReport, OtherExpansaoHasNoExpansionSection) {
  // Values on both sides of the known 0, 1 and 2.
  for (int32_t expansao : {5, -1, 3}) {
    SCOPED_TRACE(expansao);
    korvel::Run run = class_f_motor();
    run.in.expansao = expansao;
    EXPECT_EQ(joined({kHeader, kData, kMainResults, kOtherResults, kStatistics, kMasses}),
              records(written_report(run)));
    // The mean pressure is stored only along with the expansion section, whereas mg = 0.045 kg/s *
    // 2 s * 1000 = 90 g is still worked out.
    EXPECT_EQ(0.0, run.sum.pmed);
    EXPECT_DOUBLE_EQ(90.0, run.sum.mg);
  }
}

// The class loses its trailing blanks and is followed by Fmed as an integer five columns wide.
// Halves round away from zero: 29.5 gives 30 and -2.5 gives -3. A value that does not fit, or is
// not finite, fills the field with asterisks.
TEST(SummaryReport, ClassLine) {
  // clang-format off
  struct Case { const char* classe; double Fmed; std::string tail; };
  const Case cases[] = {
      {"1/8A", 0.15, "=   1/8A    0"},
      {"F   ", 30.1, "=   F   30"},
      {"F   ", 29.5, "=   F   30"},
      {"N   ", 99999.5, "=   N*****"},    // 100000 is too wide for five columns
      {"N   ", -2.5, "=   N   -3"},
      {"-   ", std::numeric_limits<double>::quiet_NaN(), "=   -*****"},
      {"-   ", std::numeric_limits<double>::infinity(), "=   -*****"},
      {"Z   ", 3e9, "=   Z*****"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fmed);
    korvel::Run run = class_f_motor();
    run.cls.classe = c.classe;
    run.ch.Fmed = c.Fmed;
    const std::vector<std::string> lines = records(written_report(run));
    // The class is the last line of the main results. Changing classe or Fmed alters no line
    // count, so the section sizes give its index.
    const std::string& line = lines.at(kHeader.size() + kData.size() + kMainResults.size() - 1);
    // clang-format off
    EXPECT_EQ("   classe = classifica\xE7\xE3" "o do motor " + c.tail, line);
    // clang-format on
  }
}

// Only the trailing padding is dropped: the two blanks inside the name stay, both in the file name
// and in the header line.
TEST(SummaryReport, CaseNameWithInnerAndTrailingBlanks) {
  CaseFolder folder;
  InFolder here(folder);
  korvel::Run run = class_f_motor();
  run.in.caso = padded("motor 2  teste", 90);
  Output log = Output::memory();
  write_summary_report(run, log);
  EXPECT_TRUE(folder.exists("resultados/motor 2  teste_saida_A.txt"));
  const std::vector<std::string> lines =
      records(folder.read("resultados/motor 2  teste_saida_A.txt"));
  EXPECT_EQ("#  Caso   = motor 2  teste", lines.at(3));
}

}  // namespace

}  // namespace korvel
