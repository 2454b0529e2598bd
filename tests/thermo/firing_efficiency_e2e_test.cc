// The efficiencies of a firing against the ideal of its recorded formulation, on the real binary:
// a synthetic firing whose c* is 95 % of the ideal, the formulation recorded by the importer,
// and a bad formulation file refused with one line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/case_folder.h"
#include "support/figure_after.h"
#include "support/run_binary.h"
#include "support/steady_firing.h"

namespace korvel {

namespace {

// KNSB 65/35 at 1000 psia (68.947 bar) has an ideal c* of 910.7 m/s (NASA's equilibrium program,
// CEA 2002 through rocketcea, shifting). A record whose pressure stays at 1000 psia for 1 s
// (10 ms ramps from and to the ambient at 1 kHz), through a 6 mm throat, with a propellant mass
// M = Ag * integral(P dt) / (0.95 * 910.7), has a c* of 95 % of the ideal.
TEST(FiringEfficiency, SyntheticFiringAtNinetyFivePercentOfTheIdeal) {
  CaseFolder dir;
  write_steady_firing(dir, 910.7, 0.95,
                      [](double p) { return 1.5 * SteadyFiring::ag * (p - SteadyFiring::pa); });
  dir.write("entrada/korvel_formulacao.txt", "# KNSB\nKNO3:65\nsorbitol:35\n");
  const RunResult r = run_korvel_in(dir.root());
  ASSERT_EQ(0, r.status) << r.err;
  const std::string report = dir.read("resultados/teste_pressao.txt");
  const double eta_cstar = figure_after(report, "c*e / c*i = ");
  EXPECT_NEAR(0.950, eta_cstar, 0.005);
  EXPECT_NEAR(910.7,
              figure_after(report,
                           "equil\xED"
                           "brio deslocado (m/s) = "),
              0.005 * 910.7);
  const double eta_cf = figure_after(report, "Cfe / Cfi = ");
  EXPECT_NEAR(eta_cstar * eta_cf, figure_after(report, "(It / M) / Ispi = "), 1e-6);
  // The same section closes the certification report, and the HTML page has its table.
  const std::string cert = dir.read("resultados/teste_certificacao.txt");
  EXPECT_NEAR(eta_cstar, figure_after(cert, "c*e / c*i = "), 1e-6);
  EXPECT_NE(std::string::npos,
            dir.read("resultados/teste_relatorio.html").find("id=\"eficiencias\""));
}

// The case file's propellant 4 takes the model's products from the equilibrium of the
// formulation: an ammonium-perchlorate firing (AP/HTPB 80/20), for which no coefficient set is
// made, at 1000 psia through a nozzle expanded to the ambient. NASA's program (CEA 2002 through
// rocketcea) gives there c* 1425.3 m/s and Cf 1.5669; a record built with them (thrust Cf Pm Ag,
// mass Ag integral(Pm dt) / c*) is reconstructed within 2 % of its measured pressure, and the
// model's c* is the ideal's within 1 %.
TEST(FiringEfficiency, TheFormulationsOwnSetReconstructsACompositeFiring) {
  constexpr double pc = SteadyFiring::pc, pa = SteadyFiring::pa, ag = SteadyFiring::ag;
  CaseFolder dir;
  write_steady_firing(dir, 1425.3, 1.0,
                      [](double p) { return 1.5669 * ag * (p - pa) * pc / (pc - pa); });
  dir.replace_line("entrada/caso.txt", 15, "4");
  dir.write("entrada/korvel_formulacao.txt", "AP:80\nHTPB:20\n");
  const RunResult r = run_korvel_in(dir.root());
  ASSERT_EQ(0, r.status) << r.err;
  const std::string report = dir.read("resultados/teste_pressao.txt");
  EXPECT_NEAR(1.0, figure_after(report, "P0/Pm  = mediana = "), 0.02);
  EXPECT_NEAR(1425.3,
              figure_after(report,
                           "c* do modelo nas press\xF5"
                           "es medidas (m/s) = "),
              0.01 * 1425.3);
  EXPECT_NEAR(1.0, figure_after(report, "c*e / c*i = "), 0.005);
  // Without the formulation the set cannot be made: one line.
  std::filesystem::remove(dir.at("entrada/korvel_formulacao.txt"));
  const RunResult none = run_korvel_in(dir.root());
  EXPECT_EQ(1, none.status);
  EXPECT_NE(std::string::npos, none.err.find("ERRO: propellant 4 (o conjunto da formulacao) pede "
                                             "./entrada/korvel_formulacao.txt"))
      << none.err;
}

TEST(FiringEfficiency, BadFormulationFileStopsTheRunWithOneLine) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"KNO3:65\nacucar_mascavo:35\n",
       "ERRO: ./entrada/korvel_formulacao.txt: formulacao: ingrediente desconhecido "
       "\"acucar_mascavo\"\n"},
      {"# nada\n",
       "ERRO: ./entrada/korvel_formulacao.txt: formulacao vazia (NOME:PORCENTO por linha)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CaseFolder dir;
    CaseInputs in;
    dir.write_inputs(in);
    dir.write("entrada/registro.txt", "0 0 101325\n0.01 100 2e6\n0.02 100 2e6\n0.03 0 101325\n");
    dir.write("entrada/korvel_formulacao.txt", c.text);
    const RunResult r = run_korvel_in(dir.root());
    EXPECT_NE(0, r.status);
    EXPECT_NE(std::string::npos, r.err.find(c.line)) << r.err;
  }
}

TEST(FiringEfficiency, ImporterRecordsTheFormulation) {
  CaseFolder dir = CaseFolder::bare();
  const std::string source =
      std::string(KORVEL_SOURCE_DIR) + "/examples/bancada/ensaio_pressao.csv";
  const RunResult r = run_korvel_in(
      dir.root(),
      "importar '" + source +
          "' --pressao-relativa --pasta caso --massa 0.2 --garganta 0.008 --sem-graficos "
          "--formula "
          "\"kno3:65, Sorbitol:35\"");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(
      "# formulacao do propelente: ingrediente:porcento em massa (korvel propelente os le)\r\n"
      "KNO3:65\r\nsorbitol:35\r\n",
      dir.read("caso/entrada/korvel_formulacao.txt"));
  dir.write("f.txt", "AP:80\nHTPB:20\n");
  const RunResult f = run_korvel_in(
      dir.root(),
      "importar '" + source +
          "' --pressao-relativa --pasta caso2 --massa 0.2 --garganta 0.008 --sem-graficos "
          "--formula-arquivo f.txt");
  ASSERT_EQ(0, f.status) << f.err;
  EXPECT_NE(std::string::npos,
            dir.read("caso2/entrada/korvel_formulacao.txt").find("AP:80\r\nHTPB:20\r\n"));
  struct Bad {
    const char* options;
    const char* cause;
  } bad[] = {{"--formula KNO3:65,xyz:35", "ingrediente desconhecido \"xyz\""},
             {"--formula KNO3:65 --formula-arquivo f.txt", "--formula e --formula-arquivo"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.options);
    const RunResult e = run_korvel_in(
        dir.root(),
        "importar '" + source + "' --pressao-relativa --pasta caso3 --sem-graficos " + b.options);
    EXPECT_NE(0, e.status);
    EXPECT_NE(std::string::npos, e.err.find(b.cause)) << e.err;
    EXPECT_FALSE(dir.exists("caso3/entrada"));
  }
}

// The public KNSB records (KORVEL_REALDATA), imported with their formulation as README's table
// gives them (Olympus with its source's propellant mass, 19.84 kg): the measured c* over the choked
// action (about 852 m/s for Hanaro and 789 m/s for Olympus, the thrust window's c*m of their
// reports) against the ideal at their mean pressure, 909.8 m/s at 33.53 bar and 909.1 m/s at 22.98
// bar by NASA's program (CEA 2002, rocketcea).
TEST(FiringEfficiency, TheKnsbRecordsAgainstTheirIdeal) {
  const char* dir = std::getenv("KORVEL_REALDATA");
  if (dir == nullptr || !std::filesystem::exists(std::filesystem::path(dir) /
                                                 "olympus_knsb_hotfire1_thrust_pressure.csv"))
    GTEST_SKIP() << "no measured records here";
  const std::string data = std::string(dir) + "/";
  struct Case {
    const char* name;
    std::string options;
    double cstar_m, cstar_ideal;
  } cases[] = {
      {"hanaro",
       "'" + data + "hanaro_knsb_250220_thrust_100hz.csv' --arquivo-pressao '" + data +
           "hanaro_knsb_250220_pressure_100hz.csv' --unidade-pressao bar --massa 4996 "
           "--garganta 0.020",
       852, 909.8},
      {"olympus",
       "'" + data +
           "olympus_knsb_hotfire1_thrust_pressure.csv' --garganta 0.037 --saida 0.1047 "
           "--massa 11200",
       789 * 19840.0 / 11200, 909.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaseFolder root = CaseFolder::bare();
    ASSERT_EQ(0, run_korvel_in(root.root(), "importar " + c.options +
                                                " --pasta caso --sem-graficos "
                                                "--formula KNO3:65,sorbitol:35")
                     .status);
    const RunResult r = run_korvel_in(root.at("caso"));
    ASSERT_EQ(0, r.status) << r.err;
    std::string report;
    for (const auto& e : std::filesystem::directory_iterator(root.at("caso/resultados"))) {
      if (e.path().string().ends_with("_pressao.txt")) report = file_bytes(e.path());
    }
    const double ideal = figure_after(report,
                                      "equil\xED"
                                      "brio deslocado (m/s) = ");
    EXPECT_NEAR(c.cstar_ideal, ideal, 1e-3 * c.cstar_ideal);
    EXPECT_NEAR(c.cstar_m / c.cstar_ideal, figure_after(report, "c*e / c*i = "), 0.01);
  }
}

}  // namespace

}  // namespace korvel
