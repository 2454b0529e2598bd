// The HTML report in whole runs of the real binary: its message in the run log, --sem-html, and
// the import's notes that it shows, whose faults stop the run before anything is written. What
// the page shows and does is checked in a browser (tests/browser/check_pages.py).

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// clang-format off
const std::string kMessage = " vai come\xE7" "ar a escrita do relat\xF3" "rio HTML\r\n";
// clang-format on

// tests/cases/hanaro_pressure, whose expected files an independent calculation wrote.
CaseFolder measured_case() {
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "tests/cases/hanaro_pressure";
  CaseFolder folder;
  copy_tree(source / "entrada", folder.at("entrada"));
  return folder;
}

std::string expected(const std::string& name) {
  return file_bytes(fs::path(KORVEL_SOURCE_DIR) / "tests/cases/hanaro_pressure/expected" / name);
}

std::set<std::string> results(const CaseFolder& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder.at("resultados")))
    names.insert(e.path().filename().string());
  return names;
}

// The run log's one record about the report, just before the last message; without the report
// the log is the expected one without it, and every other output is there as before.
TEST(HtmlRun, SemHtmlLeavesOutThePageAndItsMessageAlone) {
  const std::string log = expected("hanaro_p_saida_H.txt");
  const std::size_t at = log.find(kMessage);
  ASSERT_NE(std::string::npos, at);
  EXPECT_EQ(
      " vai come\xE7"
      "ar a abrir os arquivos de sa\xED"
      "da\r\n",
      log.substr(at + kMessage.size()));

  CaseFolder folder = measured_case();
  const RunResult r = run_korvel_in(folder.root(), "--sem-html");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(log.substr(0, at) + log.substr(at + kMessage.size()),
            folder.read("resultados/hanaro_p_saida_H.txt"));
  const std::set<std::string> want = {
      "hanaro_p.eng",         "hanaro_p.rse",         "hanaro_p_certificacao.txt",
      "hanaro_p_pressao.txt", "hanaro_p_saida_A.txt", "hanaro_p_saida_B.txt",
      "hanaro_p_saida_C.txt", "hanaro_p_saida_H.txt", "submissao"};
  EXPECT_EQ(want, results(folder));
  EXPECT_EQ(expected("hanaro_p.rse"), folder.read("resultados/hanaro_p.rse"));
}

// A note of the import that cannot be read stops the run as a faulty input file does: one line
// naming the file, the line and the cause, status 1, nothing written.
TEST(HtmlRun, AFaultyImportNoteStopsTheRunBeforeAnything) {
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"entrada/korvel_origem.txt", "'ensaio.csv'\r\n12a\r\n",
       "ERRO: ./entrada/korvel_origem.txt, linha 2: valor ilegivel \"12a\" (o tamanho do arquivo "
       "em bytes, um numero inteiro)\n"},
      {"entrada/korvel_incerteza.txt", "0.5\r\n0.25\r\nmuito\r\n",
       "ERRO: ./entrada/korvel_incerteza.txt, linha 3: valor ilegivel \"muito\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CaseFolder folder = measured_case();
    folder.write(c.file, c.text);
    const RunResult r = run_korvel_in(folder.root());
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(c.message, r.err);
    EXPECT_TRUE(results(folder).empty());
  }
}

}  // namespace
}  // namespace korvel
