// The figures at sea level of the real binary: a synthetic stand file imported with the site's
// pressure or altitude and the exit, the certification report's section and the data sheet.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

// The value printed after the last '=' of the report line that begins with the label.
double figure(const std::string& report, const std::string& label, std::size_t from = 0) {
  const std::size_t at = report.find("\r\n   " + label, from);
  EXPECT_NE(std::string::npos, at) << label;
  if (at == std::string::npos) return NAN;
  const std::size_t end = report.find("\r\n", at + 2);
  const std::size_t eq = report.rfind('=', end);
  return std::stod(report.substr(eq + 1, end - eq - 1));
}

// A stand file of 1 kHz: quiet for 0.2 s, a rise to 300 N in 0.05 s, 300 N to 1.2 s, a fall to
// 0 in 0.1 s, quiet for 0.4 s.
std::string stand_file() {
  std::string csv = "tempo_s,empuxo_N\n";
  for (int k = 0; k <= 1900; ++k) {
    const double t = k / 1000.0;
    double F = 0;
    if (t > 0.2 && t < 0.25) F = 300 * (t - 0.2) / 0.05;
    if (t >= 0.25 && t <= 1.2) F = 300;
    if (t > 1.2 && t < 1.3) F = 300 * (1.3 - t) / 0.1;
    csv += std::to_string(t) + "," + std::to_string(F) + "\n";
  }
  return csv;
}

}  // namespace

// At 80 kPa with an exit of 5 cm2 (De = 25.2313 mm) the motor gives 21.325 kPa x 5 cm2 =
// 10.6625 N less at sea level over the burn: the impulse shifts by 10.6625 N x tq5 (to the seven
// digits the report prints), the average and the peak thrust by 10.6625 N.
TEST(SeaLevelRun, AtEightyKilopascalsTheImpulseShiftsByTheExitTimesThePressureTimesTheBurn) {
  struct Case {
    const char* what;
    const char* options;
    double p_site;   // [Pa]
    double p_known;  // to within [Pa]
  };
  const double De = std::sqrt(4 * 5e-4 / 3.141592653589793);
  const Case cases[] = {
      {"--pressao-local 80", "--pressao-local 80", 80000, 0},
      // The standard atmosphere at 1,000 m: 89.876 kPa (U.S. Standard Atmosphere 1976, to the
      // five digits of its table).
      {"--altitude 1000", "--altitude 1000", 89876, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CaseFolder folder = CaseFolder::bare();
    folder.write("bancada.csv", stand_file());
    char exit_option[64];
    std::snprintf(exit_option, sizeof exit_option, " --saida %.17g", De);
    const RunResult import = run_korvel_in(
        folder.root(), std::string("importar bancada.csv --pasta caso --massa 150 --garganta 0.01 "
                                   "--sem-graficos ") +
                           c.options + exit_option);
    ASSERT_EQ(0, import.status) << import.out << import.err;
    const RunResult r = run_korvel_in(folder.at("caso"));
    ASSERT_EQ(0, r.status) << r.out << r.err;
    const std::string report = folder.read("caso/resultados/bancada_certificacao.txt");
    const std::size_t sea = report.find("AO NIVEL DO MAR");
    ASSERT_NE(std::string::npos, sea);
    const double Itc = figure(report, "Itc   = impulso total da curva inteira");
    const double Fmed5 = figure(report,
                                "Fmed5 = empuxo m\xE9"
                                "dio = It5/tq5");
    const double Fpico = figure(report,
                                "Fpico = empuxo m\xE1"
                                "ximo");
    const double tq5 = figure(report, "tq5   = tempo de queima");
    const double dF = (c.p_site - 101325) * 5e-4;
    const double dF_known = c.p_known * 5e-4;  // what the table's rounding leaves open [N]
    // The report prints seven digits: each figure is known to 5e-7 of itself.
    EXPECT_NEAR(c.p_site / 1000, figure(report, "p_local", sea), 1e-3 + c.p_known / 1000);
    EXPECT_NEAR(5e-4, figure(report, "Ae", sea), 5e-10);
    EXPECT_NEAR(dF, figure(report, "dF", sea), std::fabs(dF) * 5e-7 + dF_known);
    EXPECT_NEAR(Itc + dF * tq5, figure(report, "Itc   = impulso total ao", sea),
                5e-7 * Itc * 2 + dF_known * tq5);
    EXPECT_NEAR(Fmed5 + dF, figure(report, "Fmed5 = empuxo", sea), 5e-7 * Fmed5 * 2 + dF_known);
    EXPECT_NEAR(Fpico + dF, figure(report, "Fpico = empuxo", sea), 5e-7 * Fpico * 2 + dF_known);
    // The measured figures stay above it, and the data sheet says which is which.
    EXPECT_LT(report.find("Itc   = impulso total da curva inteira"), sea);
    const std::string sheet = folder.read("caso/resultados/submissao/ficha.csv");
    EXPECT_NE(std::string::npos, sheet.find("\r\nIt_nivel_do_mar,"));
    EXPECT_NE(std::string::npos, sheet.find("medido no local"));
    EXPECT_NE(std::string::npos,
              folder.read("caso/resultados/bancada_relatorio.html").find("id=\"nivel_do_mar\""));
  }
}

// Without the site's pressure or altitude the report is the one it always was.
TEST(SeaLevelRun, WithoutTheSitePressureTheReportHasNoSeaLevelSection) {
  const CaseFolder folder = CaseFolder::bare();
  folder.write("bancada.csv", stand_file());
  ASSERT_EQ(0, run_korvel_in(folder.root(),
                             "importar bancada.csv --pasta caso --massa 150 --garganta 0.01 "
                             "--saida 0.02 --sem-graficos")
                   .status);
  EXPECT_FALSE(folder.exists("caso/entrada/korvel_motor.txt"));
  ASSERT_EQ(0, run_korvel_in(folder.at("caso")).status);
  EXPECT_EQ(std::string::npos,
            folder.read("caso/resultados/bancada_certificacao.txt").find("NIVEL DO MAR"));
  EXPECT_EQ(std::string::npos,
            folder.read("caso/resultados/bancada_relatorio.html").find("nivel_do_mar"));
}

}  // namespace korvel
