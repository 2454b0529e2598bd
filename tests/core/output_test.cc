#include "core/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/case_folder.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

void write_new(const fs::path& path) {
  Output out = Output::file(path.string());
  out.append("novo");
  out.end_record();
  out.close();
}

class OutputFile : public testing::Test {
 protected:
  CaseFolder folder_ = CaseFolder::bare();
  const fs::path dir_ = folder_.root();
};

// A longer old file keeps nothing after the new last record, whichever way it is replaced.
TEST_F(OutputFile, ReplacesAnOldFileWhole) {
  write_file(dir_ / "a.txt", std::string(5000, 'v'));
  write_new(dir_ / "a.txt");
  EXPECT_EQ("novo\r\n", file_bytes(dir_ / "a.txt"));

  // A second name of the same file sees the new contents too: the file is rewritten in place.
  write_file(dir_ / "b.txt", std::string(5000, 'v'));
  fs::create_hard_link(dir_ / "b.txt", dir_ / "b2.txt");
  write_new(dir_ / "b.txt");
  EXPECT_EQ("novo\r\n", file_bytes(dir_ / "b2.txt"));

  // A symbolic link is written through, and stays a link (where the system lets a test make one:
  // Windows asks for a privilege).
  write_file(dir_ / "alvo.txt", std::string(5000, 'v'));
  std::error_code no_link;
  fs::create_symlink(dir_ / "alvo.txt", dir_ / "c.txt", no_link);
  if (no_link) return;
  write_new(dir_ / "c.txt");
  EXPECT_TRUE(fs::is_symlink(dir_ / "c.txt"));
  EXPECT_EQ("novo\r\n", file_bytes(dir_ / "alvo.txt"));
}

}  // namespace

}  // namespace korvel
