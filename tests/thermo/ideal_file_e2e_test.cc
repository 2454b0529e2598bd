// A propellant's ideal given as the figures of `korvel propelente --saida`, on the real binary:
// the CSV read back by the importer, a synthetic firing against it, and korvel taxa's check.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/case_folder.h"
#include "support/figure_after.h"
#include "support/run_binary.h"
#include "support/steady_firing.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// An ideal typed by hand (c* 1000 m/s, Cf 1.4, gamma 1.2): the firing built at 95 % of that c*
// gives eta_c* 0.950, and the reports name the file as the ideal's source.
TEST(GivenIdeal, SyntheticFiringAtNinetyFivePercentOfTheFilesCstar) {
  CaseFolder dir;
  write_steady_firing(dir, 1000, 0.95,
                      [](double p) { return 1.5 * SteadyFiring::ag * (p - SteadyFiring::pa); });
  dir.write("entrada/korvel_ideal.csv",
            "grandeza,valor,unidade\r\nT0,1600,K\r\ngamma,1.2,\r\ncstar,1000,m/s\r\nCf,1.4,\r\n"
            "pe,0.101325,MPa\r\n");
  const RunResult r = run_korvel_in(dir.root());
  ASSERT_EQ(0, r.status) << r.err;
  const std::string report = dir.read("resultados/teste_pressao.txt");
  EXPECT_NE(std::string::npos, report.find("ideal dado = entrada/korvel_ideal.csv")) << report;
  EXPECT_NEAR(1000, figure_after(report, "c* do ideal dado (m/s) = "), 1e-3);
  EXPECT_NEAR(1.4, figure_after(report, "Cf do ideal dado = "), 1e-6);
  // ((1.2 + 1) / 2)^(1.2 / 0.2) = 1.1^6
  EXPECT_NEAR(1.771561, figure_after(report, "com o gamma do ideal dado = "), 1e-5);
  const double eta_cstar = figure_after(report, "c*e / c*i = ");
  EXPECT_NEAR(0.950, eta_cstar, 0.005);
  EXPECT_NEAR(eta_cstar * figure_after(report, "Cfe / Cfi = "),
              figure_after(report, "(It / M) / Ispi = "), 1e-6);
  EXPECT_EQ(std::string::npos, report.find("equil\xED"
                                           "brio deslocado (m/s)"));
  EXPECT_NE(
      std::string::npos,
      dir.read("resultados/teste_relatorio.html").find("ideal dado em entrada/korvel_ideal.csv"));
}

// The CSV of korvel propelente --saida goes through importar --formula-arquivo into the case
// folder as it was written, and the run divides by its c*: KNSB 65/35 at 1000 psia, 910.7 m/s by
// NASA's equilibrium program (CEA 2002 through rocketcea, shifting).
TEST(GivenIdeal, PropellantCsvReadBackByTheImporter) {
  CaseFolder dir = CaseFolder::bare();
  const RunResult p =
      run_korvel_in(dir.root(), "propelente KNO3:65 sorbitol:35 --pressao 6.8947 --saida knsb.csv");
  ASSERT_EQ(0, p.status) << p.err;
  const std::string source =
      std::string(KORVEL_SOURCE_DIR) + "/examples/bancada/ensaio_pressao.csv";
  const RunResult r = run_korvel_in(
      dir.root(), "importar '" + source +
                      "' --pressao-relativa --pasta caso --massa 0.2 --garganta 0.008 "
                      "--sem-graficos --formula-arquivo knsb.csv");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(dir.read("knsb.csv"), dir.read("caso/entrada/korvel_ideal.csv"));
  EXPECT_FALSE(dir.exists("caso/entrada/korvel_formulacao.txt"));
  const RunResult run = run_korvel_in(dir.at("caso"));
  ASSERT_EQ(0, run.status) << run.err;
  std::string report;
  for (const auto& e : fs::directory_iterator(dir.at("caso/resultados")))
    if (e.path().string().ends_with("_pressao.txt")) report = file_bytes(e.path());
  EXPECT_NEAR(910.7, figure_after(report, "c* do ideal dado (m/s) = "), 0.005 * 910.7);
}

// Malformed ideal files are refused by the importer with one line naming the file, the line and
// the cause, before anything is written.
TEST(GivenIdeal, ImporterRefusesAMalformedIdealFile) {
  struct Bad {
    const char* text;
    const char* said;
  } bad[] = {
      {"grandeza,valor,unidade\ngamma,1.2,\n", "ideal.csv: ideal: falta a linha de cstar"},
      {"grandeza,valor,unidade\ngamma,1.2,\ncstar,mil,m/s\n",
       "ERRO: ideal.csv, linha 3: ideal: o valor de cstar nao e um numero"},
      {"grandeza,valor,unidade\ngamma,1.2,\ncstar,-900,m/s\n", "cstar deve ser positivo"},
      {"grandeza,valor,unidade\ngamma,1.2,\ncstar,900,m/s\ncstar,901,m/s\n", "cstar repetida"},
  };
  const std::string source =
      std::string(KORVEL_SOURCE_DIR) + "/examples/bancada/ensaio_pressao.csv";
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    CaseFolder dir = CaseFolder::bare();
    dir.write("ideal.csv", b.text);
    const RunResult r =
        run_korvel_in(dir.root(), "importar '" + source +
                                      "' --pressao-relativa --pasta caso --sem-graficos "
                                      "--formula-arquivo ideal.csv");
    EXPECT_NE(0, r.status);
    EXPECT_NE(std::string::npos, r.err.find(b.said)) << r.err;
    EXPECT_FALSE(dir.exists("caso/entrada"));
  }
}

}  // namespace

}  // namespace korvel
