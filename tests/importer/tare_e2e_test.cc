#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The whole curve's impulse of the certification report, after importing the stand file in the
// folder with the options given and running the case.
double imported_impulse(const CaseFolder& folder, const std::string& import) {
  const RunResult r = run_korvel_in(folder.root(), "importar " + import + " --sem-graficos");
  EXPECT_EQ(0, r.status) << r.err;
  const RunResult run = run_korvel_in(folder.root());
  EXPECT_EQ(0, run.status) << run.err;
  for (const auto& e : fs::directory_iterator(folder.at("resultados"))) {
    const std::string name = e.path().filename().string();
    if (name.size() < 17 || name.substr(name.size() - 17) != "_certificacao.txt") continue;
    for (const std::string& line : records(file_bytes(e.path())))
      if (line.find("Itc   = impulso total") != std::string::npos)
        return std::stod(line.substr(line.rfind('=') + 1));
  }
  ADD_FAILURE() << "no certification report";
  return NAN;
}

// 2 s of baseline at a 10 N offset, then 200 N (a rise of 50 ms from 2.00 s, the plateau to
// 4.00 s, a fall of 100 ms), 0.4 s of quiet; 1 kHz, the noise a deterministic +-0.2 N. The
// impulse of the true curve is 200 (0.025 + 1.95 + 0.05) = 405 N.s.
std::string synthetic(bool spike) {
  std::string text = "t,F\n";
  char line[64];
  for (int i = 0; i <= 4500; ++i) {
    const double t = i / 1000.0;
    double F = 0;
    if (t > 2.0 && t < 2.05)
      F = 200 * (t - 2.0) / 0.05;
    else if (t >= 2.05 && t <= 4.0)
      F = 200;
    else if (t > 4.0 && t < 4.1)
      F = 200 * (4.1 - t) / 0.1;
    F += 10 + 0.2 * std::sin(i * 12.9898);
    if (spike && i == 1999) F = -2000;
    std::snprintf(line, sizeof line, "%.3f,%.6f\n", t, F);
    text += line;
  }
  return text;
}

// One sample of -2000 N in the baseline of a 10 N offset, just before the burn, neither hides
// the baseline nor moves the tare: the impulse is the true curve's.
TEST(ImportTare, OneBadSampleDoesNotDefeatTheTare) {
  double It[2];
  for (const bool spike : {false, true}) {
    SCOPED_TRACE(spike);
    CaseFolder folder = CaseFolder::bare();
    folder.write("bancada.csv", synthetic(spike));
    It[spike] = imported_impulse(folder, "bancada.csv --massa 200 --garganta 0.008");
    EXPECT_NEAR(405, It[spike], 0.005 * 405);
  }
  EXPECT_NEAR(It[0], It[1], 0.005 * It[0]);
}

// The folder of the public measured records, when the environment names it (KORVEL_REALDATA).
fs::path realdata() {
  if (const char* dir = std::getenv("KORVEL_REALDATA")) return dir;
  return {};
}

// The 2 kHz L-motor record has 5.4 s of baseline at -81 N with one sample at -409 N (-92 lbf);
// its impulse is that of the same record with the sample at the baseline's level, and the
// report tells the sample.
TEST(ImportTare, TheRealRecordWithOneSpikeInItsBaseline) {
  const fs::path source = realdata() / "olemiss_l1420r_test2_force_lbf_2khz.csv";
  if (realdata().empty() || !fs::exists(source)) GTEST_SKIP() << "no measured records here";
  const std::string bytes = file_bytes(source);
  std::string fixed = bytes;
  const std::size_t at = fixed.find("\n-92.028\r\n");  // line 3905, t = 1.952 s
  ASSERT_NE(std::string::npos, at);
  fixed.replace(at + 1, 7, "-18");
  const std::string options =
      " --frequencia 2000 --unidade-empuxo lbf --massa 2380 --garganta 0.018";
  double It[2];
  for (const bool spike : {false, true}) {
    SCOPED_TRACE(spike);
    CaseFolder folder = CaseFolder::bare();
    folder.write("l1420.csv", spike ? bytes : fixed);
    It[spike] = imported_impulse(folder, "l1420.csv" + options);
    const std::string report = folder.read("entrada/l1420_importacao.txt");
    EXPECT_EQ(spike, report.find("  t = 1.952 s: -409.361 N") != std::string::npos) << report;
  }
  EXPECT_NEAR(It[0], It[1], 0.005 * It[0]);
}

}  // namespace
}  // namespace korvel
