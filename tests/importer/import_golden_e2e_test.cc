#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Small clean stand files imported as a user imports them; every file the import writes and its
// console lines are compared whole with tests/cases/<case>/expected (console.txt and entrada/).
// The values were checked against the curves the files were made from: the tare is the offset,
// the peak the curve's, the rate and the point count those of the clock.
TEST(ImportGolden, CleanStandFilesGiveTheirFilesByteForByte) {
  struct Case {
    const char* name;    // folder under tests/cases
    const char* source;  // the stand file in it
    const char* args;
  };
  // clang-format off
  const Case cases[] = {
      // Header lines, semicolons, decimal commas, kgf, an integer ms clock kept as it is, a
      // 2 kgf offset tared.
      {"import_board", "bancada_kgf.csv", "--massa 50 --garganta 0.005"},
      // Time, force and a psi pressure with 1 % jitter (interpolated at 500 Hz), a 4 N/s drift
      // removed, a nan row, a short row and a repeated time, a 10 psi offset of the pressure.
      {"import_pressure_drift", "hotfire.csv",
       "--deriva --massa 120 --garganta 0.006 --saida 0.012 --caso quente"},
      // A RASP curve of nine knots resampled at 200 Hz with quiet margins.
      {"import_eng_curve", "motor.eng", "--garganta 0.004 --frequencia 200"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::path(KORVEL_SOURCE_DIR) / "tests/cases" / c.name;
    const fs::path expected = dir / "expected";
    CaseFolder folder = CaseFolder::bare();
    fs::copy_file(dir / c.source, folder.at(c.source));
    const RunResult r =
        run_korvel_in(folder.root(), std::string("importar ") + c.source + " " + c.args);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ(file_bytes(expected / "console.txt"), r.out);
    std::vector<std::string> want = {c.source, "gnu/", "resultados/"};
    for (const std::string& name : file_tree(expected))
      if (name != "console.txt") want.push_back(name);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, file_tree(folder.root()));
    for (const auto& e : fs::directory_iterator(expected / "entrada")) {
      const std::string name = "entrada/" + e.path().filename().string();
      SCOPED_TRACE(name);
      EXPECT_EQ(file_bytes(e.path()), folder.read(name));
    }
  }
}

}  // namespace
}  // namespace korvel
