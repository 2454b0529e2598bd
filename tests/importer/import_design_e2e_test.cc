// `korvel importar --projeto MOTOR.ric` of the real binary: the throat, the exit, the propellant
// mass and the grain come from the design where the options leave them out.

#include <gtest/gtest.h>

#include <string>

#include "design/design_motors.h"
#include "input/grain_file.h"
#include "input/ric_file.h"
#include "support/case_folder.h"
#include "support/run_binary.h"
#include "text/csv.h"

namespace korvel {
namespace {

// Each test puts this small stand record and a .ric motor into a bare case folder, runs the
// importer there and checks its exit status and console text. Where the import succeeds, the case
// file is read back through case_value and the grain file is checked as well. The three tests that
// need a parsed design skip in a build without yaml-cpp, while the refusal test runs in both
// builds.
constexpr char kStand[] =
    "time (s),force (n),pressure (pa)\n0,0,101325\n0.01,0,101325\n0.02,0,101325\n"
    "0.03,300,2000000\n0.04,600,4000000\n0.05,600,4000000\n0.06,600,4000000\n"
    "0.07,300,2000000\n0.08,0,101325\n0.09,0,101325\n0.1,0,101325\n";

// Line n (1-based) of the case file, up to its first blank.
std::string case_value(const CaseFolder& f, int n) {
  // The path is fixed, so a test that calls this has to import with both --pasta ensaio and --caso
  // ensaio.
  const std::string text = f.read("ensaio/entrada/ensaio_caso.txt");
  std::size_t at = 0;
  for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
  return text.substr(at, text.find(' ', at) - at);
}

TEST(ImportDesign, TakesTheThroatExitMassAndGrainTheOptionsLeaveOut) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const CaseFolder here = CaseFolder::bare();
  here.write("bancada.csv", kStand);
  here.write("motor.ric", test::stored_bates_motors()[4].ric);  // four segments, 152 mm
  const RunResult r = run_korvel_in(here.root(),
                                    "importar bancada.csv --pasta ensaio --caso ensaio --projeto "
                                    "motor.ric --garganta 0.03");
  ASSERT_EQ(0, r.status) << r.err;
  // The newline is part of the match, so the list must end at grao; garganta is absent because the
  // option gave it.
  EXPECT_NE(std::string::npos, r.out.find("  do projeto motor.ric: saida, massa, grao\n"));
  const double D = 0.12735585471170943, d0 = 0.04368808737617476, L0 = 0.20955041910083821;
  // The whole text is compared, so the count, outer diameter, core, length and density must all
  // come through the import unchanged.
  EXPECT_EQ(grain_file_text({4, D, d0, L0, 1650, 0}), here.read("ensaio/entrada/korvel_grao.txt"));
  // M: four segments of pi/4 (D^2 - d0^2) L0 at 1650 kg/m3 (15.5449 kg), to the case file's
  // 15 digits.
  const double M = 4 * 0.7853981633974483 * (D * D - d0 * d0) * L0 * 1650;
  // Fifteen digits of 15.5449 kg are off by at most 5e-14 kg, well inside the 1.6e-12 kg allowed
  // here.
  EXPECT_NEAR(std::stod(case_value(here, 5)), M, 1e-13 * M);
  EXPECT_EQ("0.03", case_value(here, 11));  // the option wins
  EXPECT_EQ("0.101600203200406", case_value(here, 14));
  EXPECT_EQ("2", case_value(here, 13));
}

// A grain given on the command line is the grain, and its geometry the mass.
TEST(ImportDesign, AGrainOfTheOptionsKeepsItsOwnMass) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const CaseFolder here = CaseFolder::bare();
  here.write("bancada.csv", kStand);
  here.write("motor.ric", test::stored_bates_motors()[4].ric);
  const RunResult r =
      run_korvel_in(here.root(),
                    "importar bancada.csv --pasta ensaio --caso ensaio --projeto motor.ric "
                    "--graos 2 --diametro-grao 0.05 --nucleo 0.02 --comprimento-grao 0.1 "
                    "--densidade 1000");
  ASSERT_EQ(0, r.status) << r.err;
  // With the grain given by options, only the throat and the exit are left for the design to fill;
  // massa in this list would mean the design's mass had replaced the grain's.
  EXPECT_NE(std::string::npos, r.out.find("  do projeto motor.ric: garganta, saida\n"));
  EXPECT_EQ(grain_file_text({2, 0.05, 0.02, 0.1, 1000, 0}),
            here.read("ensaio/entrada/korvel_grao.txt"));
  // 0.0025 and 0.0004 are the squares of the 0.05 m and 0.02 m diameters.
  const double M = 2 * 0.7853981633974483 * (0.0025 - 0.0004) * 0.1 * 1000;  // 0.33 kg
  EXPECT_NEAR(std::stod(case_value(here, 5)), M, 1e-13 * M);
}

TEST(ImportDesign, SaysWhenTheDesignsGrainIsNoneOfEqualBatesSegments) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const CaseFolder here = CaseFolder::bare();
  here.write("bancada.csv", kStand);
  here.write("motor.ric", test::rod_and_tube_motor().ric);
  const RunResult r = run_korvel_in(
      here.root(), "importar bancada.csv --pasta ensaio --caso ensaio --projeto motor.ric");
  // A grain that cannot be written is a warning, not a refusal: the import still succeeds and
  // keeps the design's mass.
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos,
            r.out.find("  do projeto motor.ric: garganta, saida, massa\n"
                       "  AVISO: o grao do projeto nao e de segmentos BATES iguais: sem "
                       "korvel_grao.txt\n"));
  EXPECT_FALSE(here.exists("ensaio/entrada/korvel_grao.txt"));
  EXPECT_EQ("0.0419100838201676", case_value(here, 11));
}

TEST(ImportDesign, RefusesADesignItCannotRead) {
  const CaseFolder here = CaseFolder::bare();
  here.write("bancada.csv", kStand);
  // The bracket is closed by a brace, which no YAML parser accepts.
  here.write("motor.ric", "data: {grains: [}\n");
  const RunResult r = run_korvel_in(
      here.root(), "importar bancada.csv --pasta ensaio --caso ensaio --projeto motor.ric");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(motor_files_readable()
                ? "ERRO: motor.ric, linha 1: o texto nao e YAML legivel\n"
                : "ERRO: motor.ric: esta compilacao do korvel nao le arquivos de motor .ric (feita "
                  "sem yaml-cpp)\n",
            r.err);
  // The stand record is good, so the design alone stops the import, before the folder is made.
  EXPECT_FALSE(here.exists("ensaio"));
}

}  // namespace
}  // namespace korvel
