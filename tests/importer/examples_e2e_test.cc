// The sample stand files of examples/bancada, imported and run by the real binary as the README
// does, give the figures of the curve tools/make_examples.py states for them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/case_folder.h"
#include "support/expect_close.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The number after the '=' of the record of the report that holds label.
double figure(const std::string& report, const std::string& label) {
  for (const std::string& r : records(report))
    if (r.find(label) != std::string::npos) return std::stod(r.substr(r.rfind('=') + 1));
  ADD_FAILURE() << "no " << label;
  return NAN;
}

// The stated curve, worked out by hand (tools/make_examples.py): 367.5 N.s in all, a peak of
// 320 N, the 5 % crossings 1.4188116 s apart with 367.0661 N.s between them. The records add a
// tare, noise and (the kgf board) a spike of 10.8 N before ignition; the tolerances are those of
// the noise, far below a wrong unit, factor or tare. The counting board is read with its factor
// and with the calibration korvel calibra fits to its cell's points (examples/calibracao).
TEST(Examples, EachBoardGivesTheStatedFigures) {
  const std::string points =
      (fs::path(KORVEL_SOURCE_DIR) / "examples/calibracao/pontos.csv").string();
  const CaseFolder cell = CaseFolder::bare();
  ASSERT_EQ(0, run_korvel_in(cell.root(), "calibra '" + points + "' --saida celula.cal").status);
  const std::string calibrated = "--calibracao '" + cell.at("celula.cal").string() + "'";
  const struct {
    const char* file;
    std::string options;
  } boards[] = {{"ensaio_kgf.csv", ""},
                {"ensaio_contagens.txt", "--fator 0.0005"},
                {"ensaio_contagens.txt", calibrated},
                {"ensaio_pressao.csv", "--pressao-relativa"}};
  for (const auto& b : boards) {
    SCOPED_TRACE(std::string(b.file) + " " + b.options);
    CaseFolder root = CaseFolder::bare();
    const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "examples/bancada" / b.file;
    const RunResult imported =
        run_korvel_in(root.root(), "importar '" + source.string() + "' " + b.options +
                                       " --massa 250 --garganta 0.010 --pasta caso");
    ASSERT_EQ(0, imported.status) << imported.err;
    const RunResult run = run_korvel_in(root.root(), "caso");
    ASSERT_EQ(0, run.status) << run.err;
    const std::string name = fs::path(b.file).stem().string();
    const std::string cert = root.read("caso/resultados/" + name + "_certificacao.txt");
    EXPECT_NEAR(367.5, figure(cert, "Itc   ="), 0.2);
    EXPECT_NEAR(320, figure(cert, "Fpico ="), 0.1);
    EXPECT_NEAR(1.4188116, figure(cert, "tq5   ="), 2e-4);
    EXPECT_NEAR(367.0661 / 1.4188116, figure(cert, "Fmed5 ="), 0.05);
  }
}

// The gauge pressure of the third file is F / (1.35 Ag) and enters made absolute: over the burn
// window of the summary report, the measured thrust coefficient It / (Ag IPm) is then
// It / (It / 1.35 + Ag pa tq).
TEST(Examples, ThePressureColumnGivesItsThrustCoefficient) {
  CaseFolder root = CaseFolder::bare();
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "examples/bancada/ensaio_pressao.csv";
  ASSERT_EQ(0, run_korvel_in(root.root(), "importar '" + source.string() +
                                              "' --pressao-relativa --massa 250 --garganta 0.010")
                   .status);
  ASSERT_EQ(0, run_korvel_in(root.root()).status);
  const std::string summary = root.read("resultados/ensaio_pressao_certificacao.txt");
  const double It = figure(summary, "It    =");
  const double tq = figure(summary, "tq    =");
  const double Ag = 3.141592653589793 * 0.010 * 0.010 / 4;
  const std::string pressure = root.read("resultados/ensaio_pressao_pressao.txt");
  expect_close(It / (It / 1.35 + Ag * 101325 * tq), figure(pressure, "Cfm  ="), 2e-3);
}

}  // namespace
}  // namespace korvel
