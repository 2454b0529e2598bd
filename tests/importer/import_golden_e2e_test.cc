#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The imported folder runs, with its uncertainty budget: without plots (which the calculation
// does not cover and the budget does not depend on), every file of the run and its console lines
// are those tests/cases/expected_run.py computes on a copy of the imported entrada/.
void expect_run_as_calculated(const CaseFolder& folder, const std::string& case_file) {
  folder.replace_line(case_file, 9, "0                    graficos");
  const RunResult run = run_korvel_in(folder.root());
  ASSERT_EQ(0, run.status) << run.err;
  CaseFolder calculated = CaseFolder::bare();
  copy_tree(folder.at("entrada"), calculated.at("entrada"));
  const std::string command = "'" KORVEL_PYTHON "' '" KORVEL_SOURCE_DIR
                              "/tests/cases/expected_run.py' '" +
                              calculated.root().string() + "'";
  ASSERT_EQ(0, std::system(command.c_str())) << command;
  bool budget = false;
  for (const auto& e : fs::directory_iterator(calculated.at("expected"))) {
    const std::string name = e.path().filename().string();
    SCOPED_TRACE(name);
    budget = budget || name.ends_with("_incerteza.csv");
    EXPECT_EQ(file_bytes(e.path()),
              name == "console.txt" ? run.out : folder.read("resultados/" + name));
  }
  EXPECT_TRUE(budget);
}

// Small clean stand files imported as a user imports them; every file the import writes and its
// console lines are compared whole with tests/cases/<case>/expected (console.txt and entrada/).
// The values were checked against the curves the files were made from: the tare is the offset,
// the peak the curve's, the rate and the point count those of the clock; the source note, the
// uncertainty and grain files and the report's lines on them are tests/cases/expected_import.py's
// (ExpectedImport.<case>).
TEST(ImportGolden, CleanStandFilesGiveTheirFilesByteForByte) {
  struct Case {
    const char* name;    // folder under tests/cases
    const char* source;  // the stand file in it
    const char* args;
  };
  // clang-format off
  const Case cases[] = {
      // Header lines, semicolons, decimal commas, kgf, an integer ms clock kept as it is, a
      // 2 kgf offset tared; the uncertainties of the clock, the mass and the scale.
      {"import_board", "bancada_kgf.csv",
       "--massa 50 --garganta 0.005 --incerteza-relogio 20 --incerteza-massa 0.5 "
       "--incerteza-carga 0.3"},
      // Time, force and a psi pressure with 1 % jitter (interpolated at 500 Hz), a 4 N/s drift
      // removed, a nan row, a short row and a repeated time, a 10 psi offset of the pressure; a
      // grain whose mass is 6 % below the one given.
      {"import_pressure_drift", "hotfire.csv",
       "--deriva --massa 120 --garganta 0.006 --saida 0.012 --caso quente --graos 1 "
       "--diametro-grao 0.03 --nucleo 0.01 --comprimento-grao 0.1 --densidade 1800"},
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
    std::string case_file;
    for (const auto& e : fs::directory_iterator(expected / "entrada")) {
      const std::string name = "entrada/" + e.path().filename().string();
      SCOPED_TRACE(name);
      EXPECT_EQ(file_bytes(e.path()), folder.read(name));
      if (name.ends_with("_caso.txt")) case_file = name;
    }
    expect_run_as_calculated(folder, case_file);
  }
}

}  // namespace
}  // namespace korvel
