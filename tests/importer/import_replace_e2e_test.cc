// korvel importar --substituir over a complete set, stopped partway: whatever stops it (a file
// that cannot grow, memory running out, a kill at any instant), entrada/ holds the old set or
// the new one, file for file, never a mix; the next import clears what a kill left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/limited_import.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Every file under the folder (hidden ones too), by its path there.
Files files_in(const fs::path& folder) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[fs::relative(e.path(), folder).generic_string()] = file_bytes(e.path());
  return files;
}

// The old set (a small record, 100 g) and the new one (a large record, 250 g), each made once
// in a folder of its own; a user's note in entrada/ belongs to both.
class ReplaceSet : public testing::Test {
 protected:
  void SetUp() override {
    source_.write("pequeno.csv", stand_file(3000));
    source_.write("grande.csv", stand_file(300'000));
    old_ = make(old_folder_, "pequeno.csv", "--massa 100");
    new_ = make(new_folder_, "grande.csv", "--massa 250");
  }
  // The old set in a fresh folder, ready for the command that replaces it.
  CaseFolder old_set() const {
    CaseFolder folder = CaseFolder::bare();
    copy_tree(old_folder_.root(), folder.root());
    return folder;
  }
  std::string replace_command(const CaseFolder& folder) const {
    return "importar '" + source_.at("grande.csv").string() + "' --caso pequeno --massa 250 " +
           "--substituir --pasta '" + folder.root().string() + "'";
  }
  Files make(CaseFolder& folder, const std::string& file, const std::string& mass) const {
    fs::create_directories(folder.at("entrada"));
    folder.write("entrada/notas.txt", "minhas notas\n");
    const RunResult r = run_korvel_in(
        source_.root(), "importar '" + source_.at(file).string() + "' --caso pequeno " + mass +
                            " --substituir --pasta '" + folder.root().string() + "'");
    EXPECT_EQ(0, r.status) << r.err;
    return files_in(folder.at("entrada"));
  }
  // entrada/ holds one of the two sets whole; true for the new one.
  bool holds_a_whole_set(const CaseFolder& folder) const {
    const Files now = files_in(folder.at("entrada"));
    EXPECT_TRUE(now == old_ || now == new_) << "a mix of the two sets";
    return now == new_;
  }

  CaseFolder source_ = CaseFolder::bare();
  CaseFolder old_folder_ = CaseFolder::bare();
  CaseFolder new_folder_ = CaseFolder::bare();
  Files old_, new_;
};

TEST_F(ReplaceSet, TheTwoSetsDiffer) {
  ASSERT_EQ(old_.size(), new_.size());
  for (const auto& [name, bytes] : new_) EXPECT_EQ(1u, old_.count(name)) << name;
  for (const char* name : {"pequeno.txt", "pequeno_caso.txt", "pequeno_importacao.txt"})
    EXPECT_NE(old_.at(name), new_.at(name)) << name;
  EXPECT_EQ("minhas notas\n", new_.at("notas.txt"));
}

// A file that cannot grow past 512 kB (the new record is 3 MB): the old set stays.
TEST_F(ReplaceSet, AFileThatCannotGrowLeavesTheOldSet) {
  CaseFolder folder = old_set();
  const RunResult r =
      run_korvel_in(source_.root(), replace_command(folder), "trap '' XFSZ; ulimit -f 1024; ");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
  EXPECT_FALSE(holds_a_whole_set(folder));
  EXPECT_EQ((std::vector<std::string>{"entrada/", "gnu/", "resultados/"}), [&] {
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(folder.root()))
      top.push_back(e.path().filename().string() + "/");
    std::sort(top.begin(), top.end());
    return top;
  }()) << "nothing hidden is left beside entrada/";
}

// Under any limit on its address space the replacement completes or leaves the old set.
TEST_F(ReplaceSet, MemoryRunningOutLeavesTheOldSet) {
  if (under_a_checker()) GTEST_SKIP() << "a sanitizer or valgrind reserves memory of its own";
  int refused = 0, completed = 0;
  for (const int megabytes : {20, 30, 45, 60, 80, 120, 1000}) {
    SCOPED_TRACE(megabytes);
    CaseFolder folder = old_set();
    const RunResult r = run_korvel_in(source_.root(), replace_command(folder),
                                      "ulimit -v " + std::to_string(megabytes * 1024) + ";");
    const bool whole_new = holds_a_whole_set(folder);
    EXPECT_EQ(r.status == 0, whole_new) << r.err;
    ++(whole_new ? completed : refused);
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(completed, 0);
}

// SIGKILL at instants from the start to past the end: each leaves the old set or the new one,
// and the next import, stopped by nothing, leaves the new set and nothing hidden.
TEST_F(ReplaceSet, AKillAtAnyInstantLeavesTheOldSetOrTheNew) {
  const std::string binary = KORVEL_BINARY;
  int old_left = 0, new_left = 0;
  for (int ms = 0; ms <= 120; ms += 6) {
    SCOPED_TRACE(testing::Message() << "killed after " << ms << " ms");
    CaseFolder folder = old_set();
    const std::string command = "cd '" + source_.root().string() + "' && { '" + binary + "' " +
                                replace_command(folder) + " >/dev/null 2>&1 & pid=$!; sleep " +
                                std::to_string(ms / 1000.0) +
                                "; kill -9 $pid 2>/dev/null; wait $pid; } 2>/dev/null";
    std::system(command.c_str());
    ++(holds_a_whole_set(folder) ? new_left : old_left);
    const RunResult again = run_korvel_in(source_.root(), replace_command(folder));
    EXPECT_EQ(0, again.status) << again.err;
    EXPECT_TRUE(holds_a_whole_set(folder));
    for (const auto& e : fs::directory_iterator(folder.root()))
      EXPECT_NE('.', e.path().filename().string()[0]) << e.path();
  }
  EXPECT_GT(old_left + new_left, 0);
}

}  // namespace
}  // namespace korvel
