// Every command of README.md, run from the root of a copy of the repository as a user runs it
// after the build. The commands are the lines of each ```sh block, run in the order of the
// README, one shell per block (sh -e: any failing command fails the block). A block right after
// the line "<!-- not run by the README test: WHY -->" is passed over: one that builds (the test
// has the build already), needs a package the tests do not, or another system.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_folder.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

constexpr char kNotRun[] = "<!-- not run by the README test:";

struct Block {
  int line = 0;  // of the opening fence, 1-based
  std::string commands;
};

// The ```sh blocks of a Markdown text that are to be run.
std::vector<Block> runnable_blocks(const std::string& markdown) {
  std::vector<Block> blocks;
  std::string last_text;  // the last non-blank line before a block
  bool inside = false, skip = false;
  Block block;
  int number = 0;
  std::size_t at = 0;
  while (at < markdown.size()) {
    std::size_t end = markdown.find('\n', at);
    if (end == std::string::npos) end = markdown.size();
    std::string line = markdown.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inside && line == "```sh") {
      inside = true;
      skip = last_text.rfind(kNotRun, 0) == 0;
      block = Block{number, ""};
    } else if (inside && line == "```") {
      inside = false;
      if (!skip) blocks.push_back(block);
    } else if (inside) {
      block.commands += line + "\n";
    } else if (line.find_first_not_of(" \t") != std::string::npos) {
      last_text = line;
    }
  }
  return blocks;
}

TEST(Readme, MarkedBlocksArePassedOver) {
  const std::vector<Block> b = runnable_blocks(
      "text\n```sh\nls\n```\n<!-- not run by the README test: builds -->\n\n```sh\nmake\n```\n"
      "```\nnot sh\n```\n```sh\r\necho a\r\necho b\r\n```\r\n");
  ASSERT_EQ(2u, b.size());
  EXPECT_EQ(2, b[0].line);
  EXPECT_EQ("ls\n", b[0].commands);
  EXPECT_EQ(13, b[1].line);
  EXPECT_EQ("echo a\necho b\n", b[1].commands);
}

// A copy of the repository as a clone has it (no build folder, no outputs of earlier runs),
// with build/release/korvel the binary under test (under KORVEL_TEST_WRAPPER when that is set).
void make_root(const fs::path& root) {
  const fs::path source = KORVEL_SOURCE_DIR;
  fs::create_directories(root);
  for (const auto& e : fs::directory_iterator(source)) {
    const std::string name = e.path().filename().string();
    if (name == "build" || name == "casos" || name[0] == '.') continue;
    fs::copy(e.path(), root / name, fs::copy_options::recursive);
  }
  for (const auto& e : fs::directory_iterator(root / "examples")) {
    for (const char* out : {"resultados", "gnu"}) {
      if (!fs::is_directory(e.path() / out)) continue;
      for (const auto& f : fs::directory_iterator(e.path() / out))
        if (f.path().filename() != ".gitkeep") fs::remove_all(f.path());
    }
  }
  fs::create_directories(root / "build/release");
  const char* wrapper = std::getenv("KORVEL_TEST_WRAPPER");
  write_file(
      root / "build/release/korvel",
      std::string("#!/bin/sh\nexec ") + (wrapper ? wrapper : "") + " '" KORVEL_BINARY "' \"$@\"\n");
  fs::permissions(root / "build/release/korvel", fs::perms::owner_all);
}

TEST(Readme, EveryCommandRunsFromTheRoot) {
  const std::vector<Block> blocks =
      runnable_blocks(file_bytes(fs::path(KORVEL_SOURCE_DIR) / "README.md"));
  ASSERT_FALSE(blocks.empty());
  CaseFolder parent = CaseFolder::bare();
  const fs::path root = parent.at("korvel");
  make_root(root);
  for (const Block& b : blocks) {
    SCOPED_TRACE("README.md:" + std::to_string(b.line) + "\n" + b.commands);
    write_file(parent.at("bloco.sh"), b.commands);
    const std::string command = "cd '" + root.string() + "' && sh -e '" +
                                parent.at("bloco.sh").string() + "' </dev/null >'" +
                                parent.at("saida.txt").string() + "' 2>'" +
                                parent.at("erros.txt").string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << parent.read("saida.txt") << parent.read("erros.txt");
  }
}

}  // namespace
}  // namespace korvel
