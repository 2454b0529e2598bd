#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/limited_import.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Under any limit on its address space the import either completes or says that memory ran
// out, with status 1 and the folder as it was; it never aborts, and once the limit is gone it
// completes.
TEST(ImportLimits, ALimitOnMemoryLeavesTheFolderAsItWas) {
  if (under_a_checker()) GTEST_SKIP() << "a sanitizer or valgrind reserves memory of its own";
  CaseFolder source = CaseFolder::bare();
  source.write("bancada.csv", stand_file(1'000'000));  // 16 MB
  int refused = 0, completed = 0;
  for (const int megabytes : {20, 40, 60, 80, 100, 130, 170, 220, 300, 1000}) {
    SCOPED_TRACE(megabytes);
    CaseFolder folder = CaseFolder::bare();
    const RunResult r =
        run_korvel_in(folder.root(), "importar '" + source.at("bancada.csv").string() + "'",
                      "ulimit -v " + std::to_string(megabytes * 1024) + ";");
    if (r.status == 0) {
      ++completed;
      EXPECT_TRUE(folder.exists("entrada/bancada.txt"));
      EXPECT_TRUE(folder.exists("entrada/bancada_caso.txt"));
      continue;
    }
    ++refused;
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("ERRO: memoria insuficiente para o arquivo da bancada\n", r.err);
    EXPECT_EQ(std::vector<std::string>{}, file_tree(folder.root()));
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(completed, 0);
}

// A small file system of its own, mounted for the test (root only; skipped elsewhere).
class SmallDisk : public testing::Test {
 protected:
  void SetUp() override {
    if (under_a_checker()) GTEST_SKIP() << "a sanitizer or valgrind";
    if (!mount_disk(64)) GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
  }
  void TearDown() override { unmount_disk(); }
  bool mount_disk(int kilobytes) {
    unmount_disk();
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = ::mount("tmpfs", disk_.root().c_str(), "tmpfs", 0, size.c_str()) == 0;
    return mounted_;
  }
  void unmount_disk() {
    if (mounted_) ::umount(disk_.root().c_str());
    mounted_ = false;
  }
  CaseFolder disk_ = CaseFolder::bare();
  bool mounted_ = false;
};

// A disk that fills up while the files are written, whichever file it is: one message naming
// the cause, status 1, no file of the import left (hidden or not) and the user's file kept;
// with room again the same command completes.
TEST_F(SmallDisk, AFullDiskLeavesTheFolderAsItWasAndARetrySucceeds) {
  CaseFolder source = CaseFolder::bare();
  source.write("bancada.csv", stand_file(30000));  // a record of 815 kB
  const std::string command = "importar '" + source.at("bancada.csv").string() + "' --pasta '" +
                              disk_.root().string() + "'";
  int full = 0;
  // From too small for the record to room for all: the disk fills at each file in turn.
  for (int kilobytes = 780; kilobytes <= 832; kilobytes += 4) {
    SCOPED_TRACE(kilobytes);
    ASSERT_TRUE(mount_disk(kilobytes));
    write_file(disk_.root() / "meu.txt", "meu\n");
    const RunResult r = run_korvel_in(source.root(), command);
    if (r.status == 0) {
      EXPECT_TRUE(fs::exists(disk_.root() / "entrada/bancada_caso.txt"));
      continue;
    }
    ++full;
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.err.find("(disco cheio)")) << r.err;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    EXPECT_EQ(std::vector<std::string>{"meu.txt"}, file_tree(disk_.root()));
    EXPECT_EQ("meu\n", file_bytes(disk_.root() / "meu.txt"));
  }
  EXPECT_GE(full, 5);
  ASSERT_TRUE(mount_disk(4096));
  const RunResult retry = run_korvel_in(source.root(), command);
  EXPECT_EQ(0, retry.status) << retry.err;
  EXPECT_TRUE(fs::exists(disk_.root() / "entrada/bancada.txt"));
}

}  // namespace
}  // namespace korvel
