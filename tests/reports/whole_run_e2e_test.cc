// Whole runs of the real binary on the case folders of tests/cases, every output compared byte
// for byte with expected/, which tests/cases/expected_run.py computes from entrada/ without the
// program (python3 tests/cases/expected_run.py tests/cases/<case>).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The cases of tests/cases/whole_runs.txt (the list ExpectedRun reads too), in its order.
struct WholeRunCase {
  std::string name;
  std::string shows;  // what the case shows
};

std::vector<WholeRunCase> whole_run_cases() {
  std::vector<WholeRunCase> cases;
  std::istringstream list(
      file_bytes(fs::path(KORVEL_SOURCE_DIR) / "tests" / "cases" / "whole_runs.txt"));
  for (std::string line; std::getline(list, line);) {
    const std::size_t colon = line.find(':');
    if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
    cases.push_back({line.substr(0, colon), line.substr(colon + 1)});
  }
  return cases;
}

class WholeRun : public testing::TestWithParam<WholeRunCase> {};

TEST_P(WholeRun, EveryOutputAsExpected) {
  RecordProperty("shows", GetParam().shows);
  expect_case_output(GetParam().name);
}

// The case's folder names the test and shows in its messages.
void PrintTo(const WholeRunCase& c, std::ostream* os) { *os << c.name; }

std::string case_name(const testing::TestParamInfo<WholeRunCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeRun, testing::ValuesIn(whole_run_cases()), case_name);

// The list names each case once, and every folder of tests/cases whose expected files hold a run
// log is on it: no whole run is left out of either test.
TEST(WholeRunCases, TheListNamesEveryCaseOnce) {
  const fs::path cases_folder = fs::path(KORVEL_SOURCE_DIR) / "tests" / "cases";
  std::set<std::string> listed;
  for (const WholeRunCase& c : whole_run_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(listed.insert(c.name).second) << "named twice";
    EXPECT_FALSE(c.shows.empty());
  }
  std::set<std::string> with_run_log;
  for (const auto& folder : fs::directory_iterator(cases_folder)) {
    if (!fs::is_directory(folder.path() / "expected")) continue;
    for (const auto& file : fs::directory_iterator(folder.path() / "expected")) {
      if (file.path().filename().string().ends_with("_saida_H.txt"))
        with_run_log.insert(folder.path().filename().string());
    }
  }
  EXPECT_EQ(with_run_log, listed);
}

}  // namespace

}  // namespace korvel
