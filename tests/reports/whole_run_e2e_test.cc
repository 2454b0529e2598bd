// Whole runs of the real binary on the case folders of tests/cases, every output compared byte
// for byte with expected/, which tests/cases/expected_run.py computes from entrada/ without the
// program (python3 tests/cases/expected_run.py tests/cases/<case>).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the case and compares: console.txt with the standard output, every other expected file
// with the file of the same name in resultados/, which must hold nothing else but the HTML
// report (its own tests check what it holds).
void expect_case_output(const std::string& name) {
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "tests" / "cases" / name;
  CaseFolder folder;
  for (const auto& entry : fs::directory_iterator(source / "entrada")) {
    fs::copy_file(entry.path(), folder.root() / "entrada" / entry.path().filename());
  }
  const RunResult o = run_korvel_in(folder.root());
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.err);
  std::set<std::string> want_files;
  for (const auto& entry : fs::directory_iterator(source / "expected")) {
    const std::string file = entry.path().filename().string();
    SCOPED_TRACE(file);
    const std::string want = file_bytes(entry.path());
    if (file == "console.txt") {
      EXPECT_EQ(want, o.out);
      continue;
    }
    want_files.insert(file);
    const std::string log_ending = "_saida_H.txt";
    if (file.size() > log_ending.size() && file.ends_with(log_ending)) {
      const std::string html = file.substr(0, file.size() - log_ending.size()) + "_relatorio.html";
      want_files.insert(html);
      EXPECT_TRUE(folder.read("resultados/" + html).starts_with("<!DOCTYPE html>"));
    }
    const std::string got = folder.read("resultados/" + file);
    const std::vector<std::string> w = records(want);
    const std::vector<std::string> g = records(got);
    for (std::size_t k = 0; k < w.size() && k < g.size(); ++k) {
      ASSERT_EQ(w[k], g[k]) << "first difference in record " << k + 1;
    }
    EXPECT_EQ(want, got);
  }
  want_files.insert("submissao");  // the files to upload, checked by their own tests
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(folder.root() / "resultados")) {
    written.insert(entry.path().filename().string());
  }
  EXPECT_EQ(want_files, written);
}

// A small synthetic burn: manual window starting on a quiet sample, a dropped pair of samples
// filled inside the burn, throat expansion, propellant 2, torig = 1, a case name with an inner
// blank naming the files and a title with accented letters.
TEST(WholeRun, SyntheticBurnWithAFilledGap) { expect_case_output("full_run"); }

// A measured record (KNSB motor, 100 Hz: the stand's own thrust file with its header line
// dropped): automatic window, optimum expansion, class M.
TEST(WholeRun, MeasuredKnsbMotor) { expect_case_output("hanaro_knsb"); }

// The same firing with its measured chamber pressure as the third number of every line (korvel
// importar hanaro_knsb_250220_thrust_100hz.csv --arquivo-pressao
// hanaro_knsb_250220_pressure_100hz.csv
// --unidade-pressao bar --massa 4996 --garganta 0.020 --caso hanaro_p): the pressure report, c*
// and Cf against the model, its log message.
TEST(WholeRun, MeasuredKnsbMotorWithPressure) { expect_case_output("hanaro_pressure"); }

// A KNSB hot fire from a DAQ export with held values and gaps, its transducer on an offset at
// rest (korvel importar olympus_knsb_hotfire1_thrust_pressure.csv --garganta 0.037 --saida 0.1047
// --massa 11200 --caso olympus_p): the fixed exit diameter, the model close to the peak, the
// channel ahead of the reconstruction, an estimated mass that the c* warning points at.
TEST(WholeRun, KnsbHotFireWithPressure) { expect_case_output("olympus_pressure"); }

// An ammonium-perchlorate motor whose record starts and ends burning (korvel importar
// openmotor_n2950_static_force_pressure.csv --garganta 0.02604 --massa 6470 --caso openmotor_p):
// a thrust spike at ignition that the measured pressure does not show.
TEST(WholeRun, RecordThatStartsBurningWithPressure) { expect_case_output("openmotor_pressure"); }

// The automatic window: its table of rounds on the console and in the log, the zero runs filled,
// the impulse listing of the window it found.
TEST(WholeRun, AutomaticWindowAndImpulse) { expect_case_output("auto_window"); }

// The uncertainty file with a stated scale: the budget of every figure (noise correlated from
// sample to sample, zero, scale, resolution, clock, mass), its log message, and an impulse whose
// U reaches across the bound of 40 N.s, so the class is E/F.
TEST(WholeRun, UncertaintyBudgetWithAStatedScale) { expect_case_output("uncertainty_scale"); }

// The uncertainty file naming a calibration of degree 2 with load uncertainties: its fit and
// loads in place of the scale, through the readings of each force; a certain class.
TEST(WholeRun, UncertaintyBudgetWithACalibration) { expect_case_output("uncertainty_calibrated"); }

}  // namespace

}  // namespace korvel
