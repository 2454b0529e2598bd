// The case tests/cases/auto_window on the real binary: the run log up to the impulse phase, the
// table of rounds on the console and the whole impulse listing. Later phases may add records
// after these, so the log and the console are compared as far as these phases write them.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/case_folder.h"

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first records of the text, as many as want holds, must be those of want.
void expect_starts_with(const std::string& want, const std::string& text) {
  const std::vector<std::string> w = records(want);
  const std::vector<std::string> t = records(text);
  ASSERT_GE(t.size(), w.size()) << text;
  for (std::size_t k = 0; k < w.size(); ++k) EXPECT_EQ(w[k], t[k]) << "record " << k + 1;
  EXPECT_EQ(0u, text.find(want));
}

TEST(WindowCase, AutomaticWindowAndImpulse) {
  const std::filesystem::path source =
      std::filesystem::path(KORVEL_SOURCE_DIR) / "tests" / "cases" / "auto_window";
  CaseFolder folder;
  for (const auto& entry : std::filesystem::directory_iterator(source / "entrada")) {
    std::filesystem::copy_file(entry.path(), folder.root() / "entrada" / entry.path().filename());
  }
  const CaseFolder::Outcome o = folder.run_binary();
  expect_starts_with(read_file(source / "expected" / "log_head.txt"),
                     folder.read("resultados/teste_janela_saida_H.txt"));
  expect_starts_with(read_file(source / "expected" / "console_head.txt"), o.out);
  EXPECT_EQ(read_file(source / "expected" / "teste_janela_saida_C.txt"),
            folder.read("resultados/teste_janela_saida_C.txt"));
}

}  // namespace
