#include "core/output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvel {

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void write_new(const fs::path& path) {
  Output out = Output::file(path.string());
  out.append("novo");
  out.end_record();
  out.close();
}

class OutputFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvel_output_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A longer old file keeps nothing after the new last record, whichever way it is replaced.
TEST_F(OutputFile, ReplacesAnOldFileWhole) {
  put(dir_ / "a.txt", std::string(5000, 'v'));
  write_new(dir_ / "a.txt");
  EXPECT_EQ("novo\r\n", contents(dir_ / "a.txt"));

  // A second name of the same file sees the new contents too: the file is rewritten in place.
  put(dir_ / "b.txt", std::string(5000, 'v'));
  fs::create_hard_link(dir_ / "b.txt", dir_ / "b2.txt");
  write_new(dir_ / "b.txt");
  EXPECT_EQ("novo\r\n", contents(dir_ / "b2.txt"));

  // A symbolic link is written through, and stays a link.
  put(dir_ / "alvo.txt", std::string(5000, 'v'));
  fs::create_symlink(dir_ / "alvo.txt", dir_ / "c.txt");
  write_new(dir_ / "c.txt");
  EXPECT_TRUE(fs::is_symlink(dir_ / "c.txt"));
  EXPECT_EQ("novo\r\n", contents(dir_ / "alvo.txt"));
}

}  // namespace

}  // namespace korvel
