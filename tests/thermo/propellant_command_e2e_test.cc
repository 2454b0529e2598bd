// korvel propelente on the real binary: the figures of its CSV against NASA's equilibrium program
// (CEA 2002 through the Debian package rocketcea, tools/thermo_reference.py, 1000 psia, area
// ratio 10, shifting), and the refusals of bad input with one line and status 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

// Turns the command's CSV into a map from quantity name to value, dropping the unit. The header is
// compared first, and rows.at(0) throws on an empty file instead of reading past its end. A value
// that is not a number makes stod throw, which also fails the calling test.
std::map<std::string, double> figures(const std::string& csv) {
  std::map<std::string, double> out;
  const std::vector<std::string> rows = records(csv);
  EXPECT_EQ("grandeza,valor,unidade", rows.at(0));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The value lies between the first and the last comma, so a row with an empty unit still
    // parses: "gamma,1.2," gives a = 5 and b = 9, hence the three characters "1.2".
    const std::size_t a = rows[i].find(','), b = rows[i].rfind(',');
    out[rows[i].substr(0, a)] = std::stod(rows[i].substr(a + 1, b - a - 1));
  }
  return out;
}

// Some rows use other names or letter case (salitre, sacarose, kno3, DEXTROSE), so ingredient
// lookup is exercised along with the figures. No --pressao is passed: the command's default must
// match the 1000 psia of the reference values.
TEST(PropellantCommand, FiguresOfTheSugarAndPerchloratePropellants) {
  struct Case {
    const char* args;
    double t0, m, gamma, cstar, ivac_ms, pe_bar;
  } cases[] = {
      {"KNO3:65 sorbitol:35", 1599.37, 39.866, 1.1280, 910.7, 1636.2, 1.0979},
      {"kno3:65 DEXTROSE:35", 1709.43, 42.407, 1.1221, 914.8, 1642.7, 1.1302},
      {"salitre:65 sacarose:35", 1716.83, 42.011, 1.1235, 920.6, 1652.3, 1.1264},
      {"KNO3:65 erythritol:35", 1576.38, 38.634, 1.1306, 917.6, 1647.9, 1.0867},
      {"AP:80 HTPB:20", 2293.17, 21.697, 1.2440, 1425.3, 2437.3, 0.76075},
      {"AP:68 Al:18 HTPB:14", 3370.69, 27.515, 1.1350, 1586.9, 2824.7, 1.0443},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CaseFolder dir = CaseFolder::bare();
    const RunResult r = run_korvel_in(
        dir.root(), std::string("propelente ") + c.args + " --expansao 10 --saida p.csv");
    ASSERT_EQ(0, r.status) << r.err;
    // Not const because operator[] is used below. A quantity absent from the CSV reads as 0, which
    // lies far outside the tolerances around these nonzero references.
    std::map<std::string, double> f = figures(dir.read("p.csv"));
    EXPECT_NEAR(c.t0, f["T0"], 5e-3 * c.t0);
    EXPECT_NEAR(c.m, f["M"], 5e-3 * c.m);
    EXPECT_NEAR(c.gamma, f["gamma"], 2e-2 * c.gamma);
    EXPECT_NEAR(c.cstar, f["cstar"], 5e-3 * c.cstar);
    // The reference is an exhaust velocity in m/s while the CSV holds seconds, hence the division
    // by standard gravity: 1636.2 / 9.80665 is about 166.8 s.
    EXPECT_NEAR(c.ivac_ms / 9.80665, f["Isp_vacuo"], 1e-2 * c.ivac_ms / 9.80665);
    // Bar to MPa: 1.0979 bar is compared as 0.10979.
    EXPECT_NEAR(c.pe_bar / 10, f["pe"], 1e-2 * c.pe_bar / 10);
    // Cf and Isp at the ambient (101.325 kPa): vacuum less pa Ae/(pc At).
    EXPECT_NEAR(f["Cf_vacuo"] - 101325.0 * 10 / 6.894757e6, f["Cf"],
                1e-7);  // the area ratio is 10 within 4e-9
    // Isp is proportional to Cf at a fixed c*, so going from vacuum to ambient must scale both by
    // the same ratio.
    EXPECT_NEAR(f["Isp_vacuo"] * (f["Cf"] / f["Cf_vacuo"]), f["Isp"], 1e-7);
    // The table has no reference density, so rho gets just a floor shared by the six mixtures.
    EXPECT_GT(f["rho"], 1500);
  }
}

// The published equilibrium of KNSB 65/35 at 1000 psia (R. Nakka, with the figures the
// library's values give): T0 1600 K, M 39.86 g/mol, c* 909 m/s.
TEST(PropellantCommand, PublishedFiguresOfKnsb) {
  CaseFolder dir = CaseFolder::bare();
  const RunResult r = run_korvel_in(dir.root(), "propelente KNO3:65 sorbitol:35 --saida p.csv");
  ASSERT_EQ(0, r.status) << r.err;
  std::map<std::string, double> f = figures(dir.read("p.csv"));
  EXPECT_NEAR(1600, f["T0"], 0.005 * 1600);
  EXPECT_NEAR(39.86, f["M"], 0.005 * 39.86);
  EXPECT_NEAR(909, f["cstar"], 0.005 * 909);
  EXPECT_NEAR(0.101325, f["pe"], 1e-6);  // expanded to the ambient by default
  // The species list is looked for on standard output, which must still carry it when --saida
  // sends the figures to a file.
  EXPECT_NE(std::string::npos, r.out.find("K2CO3(L)"));
}

// An exit that cannot be computed is a result, not an error: the status stays 0 and the reason
// goes to standard output. The liquid carbonate frozen in from the chamber would cool below 1173
// K, where its data begin.
TEST(PropellantCommand, FrozenExpansionSaysWhereItStops) {
  CaseFolder dir = CaseFolder::bare();
  const RunResult r = run_korvel_in(dir.root(), "propelente KNO3:65 sorbitol:35 --congelado");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("saida do bocal nao calculada: K2CO3(L) sairia da "
                                          "faixa de seus dados (1173 K a 6000 K)"))
      << r.out;
}

// The first group compares the whole error text and requires empty standard output, so nothing may
// be printed before the input is checked. KN is another name for KNO3, and the duplicate is
// reported under the library's name.
TEST(PropellantCommand, BadInputIsRefusedWithOneLine) {
  struct Case {
    const char* args;
    const char* line;
  } cases[] = {
      {"KNO3:65 xyz:35", "ERRO: formulacao: ingrediente desconhecido \"xyz\"\n"},
      {"KNO3:65 sorbitol:30", "ERRO: formulacao: as porcentagens somam 95, nao 100\n"},
      {"KNO3:65 sorbitol", "ERRO: formulacao: \"sorbitol\" sem a porcentagem (NOME:PORCENTO)\n"},
      {"KNO3:65 KN:35", "ERRO: formulacao: \"KNO3\" dado duas vezes\n"},
      {"KNO3:65 sorbitol:35 --pressao 7 --pressao-saida 8",
       "ERRO: a pressao de saida deve ficar abaixo da pressao da camara\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CaseFolder dir = CaseFolder::bare();
    const RunResult r = run_korvel_in(dir.root(), std::string("propelente ") + c.args);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(c.line, r.err);
    EXPECT_EQ("", r.out);
  }
  // These cases fix the status and a single line of error, leaving its wording free. The last one
  // gives both an area ratio and an exit pressure, two competing ways to set the nozzle exit.
  for (const char* args : {"KNO3:65 sorbitol:35 --pressao -1", "KNO3:65 sorbitol:35 --expansao 0.5",
                           "KNO3:65 sorbitol:35 --expansao 5 --pressao-saida 0.1"}) {
    SCOPED_TRACE(args);
    CaseFolder dir = CaseFolder::bare();
    const RunResult r = run_korvel_in(dir.root(), std::string("propelente ") + args);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
  }
}

// A user's file adds an ingredient (here magnesium, by the same form as the library).
TEST(PropellantCommand, UserIngredientFile) {
  CaseFolder dir = CaseFolder::bare();
  dir.write("meus.txt", "# teste\nmagnesio | Mg_po | Mg | 0 | 1.738 | elemento\n");
  // The ingredient is asked for in capitals and must be found, then printed with the file's own
  // spelling.
  const RunResult r = run_korvel_in(
      dir.root(), "propelente KNO3:60 sorbitol:30 MAGNESIO:10 --ingredientes meus.txt");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("magnesio 10 %")) << r.out;
  dir.write("ruim.txt", "magnesio | | Mg | zero | 1.738 | elemento\n");
  const RunResult bad = run_korvel_in(
      dir.root(), "propelente KNO3:60 sorbitol:30 magnesio:10 --ingredientes ruim.txt");
  // A faulty ingredient file ends with status 1, unlike the 2 of bad arguments. Its fourth field,
  // the enthalpy of formation, must be a number, so "zero" is refused where "0" was accepted.
  EXPECT_EQ(1, bad.status);
  EXPECT_EQ("ERRO: ruim.txt, linha 1: entalpia de formacao ilegivel\n", bad.err);
}

}  // namespace

}  // namespace korvel
