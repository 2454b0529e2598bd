// The real 152 mm pair of KORVEL_REALDATA: the design tool's motor file of a firing and the
// firing's force and pressure. Its authors give Isp 209 s measured against 218.4 s and 7.89 s
// of their simulation of the design (the tool's stored result); korvel's figures come within
// 2 % of theirs, and the fit brings the curves nearer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "input/ric_file.h"
#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

fs::path realdata() {
  if (const char* dir = std::getenv("KORVEL_REALDATA")) return dir;
  return {};
}

// The number after `word ` in the console line that begins with `start`.
double after(const std::string& out, const std::string& start, const std::string& word) {
  const std::size_t line = out.find(start);
  if (line == std::string::npos) {
    ADD_FAILURE() << "no " << start << " in " << out;
    return 0;
  }
  const std::size_t at = out.find(word + " ", line);
  return std::strtod(out.c_str() + at + word.size() + 1, nullptr);
}

TEST(DesignRealData, The152mmFiringBesideItsDesign) {
  const fs::path ric = realdata() / "openmotor_o3800_motor.ric";
  const fs::path csv = realdata() / "openmotor_o3800_static_force_pressure.csv";
  if (realdata().empty() || !fs::exists(ric) || !fs::exists(csv))
    GTEST_SKIP() << "no measured records here";
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const CaseFolder here = CaseFolder::bare();
  const RunResult imported = run_korvel_in(
      here.root(), "importar '" + csv.string() + "' --pasta o3800 --caso o3800 " +
                       "--sem-graficos --massa 15510 --projeto '" + ric.string() + "'");
  ASSERT_EQ(0, imported.status) << imported.err;
  const RunResult r = run_korvel_in(
      here.root(), "--gnuplot ./sem_gnuplot projeto '" + ric.string() + "' o3800 --ajustar");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NEAR(after(r.out, "  Isp:", "previsto"), 218.392, 0.02 * 218.392);
  EXPECT_NEAR(after(r.out, "  tq:", "previsto"), 7.89, 0.02 * 7.89);
  EXPECT_NEAR(after(r.out, "  Isp:", "medido"), 209, 0.02 * 209);
  const double F_before = after(r.out, "  ajuste:", "F");
  const double P_before = after(r.out, "  ajuste:", "P");
  EXPECT_GT(F_before, 10);  // the design misses the firing by tens of percent
  const std::size_t arrow = r.out.find("-> ", r.out.find("  ajuste:"));
  EXPECT_LT(std::strtod(r.out.c_str() + arrow + 3, nullptr), F_before / 2);
  EXPECT_GT(P_before, 10);
  EXPECT_TRUE(here.exists("o3800/resultados/o3800_ajustado.ric"));
}

}  // namespace
}  // namespace korvel
