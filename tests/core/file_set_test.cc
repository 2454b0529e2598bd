#include "core/file_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "support/case_folder.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Until commit() no file has its name; at commit() every one has.
TEST(FileSet, EveryFileTakesItsNameAtCommit) {
  CaseFolder folder = CaseFolder::bare();
  const std::string dir = folder.root().string();
  folder.write("b.txt", "antigo\r\n");
  FileSet set;
  set.make_folder(dir + "/novo/sub");
  set.add(dir + "/novo/sub/a.txt").append("a");
  set.add(dir + "/b.txt").write_block("b\r\n");
  EXPECT_EQ("antigo\r\n", folder.read("b.txt"));
  EXPECT_FALSE(folder.exists("novo/sub/a.txt"));
  set.commit();
  EXPECT_EQ((std::vector<std::string>{"b.txt", "novo/", "novo/sub/", "novo/sub/a.txt"}),
            file_tree(folder.root()));
  EXPECT_EQ("a", folder.read("novo/sub/a.txt"));
  EXPECT_EQ("b\r\n", folder.read("b.txt"));
}

// A set given up halfway (here: memory runs out while the third file is written) leaves the
// folder as it was: no hidden file, no folder it made, the earlier file untouched.
TEST(FileSet, ASetGivenUpLeavesTheFolderAsItWas) {
  CaseFolder folder = CaseFolder::bare();
  const std::string dir = folder.root().string();
  folder.write("b.txt", "antigo\r\n");
  const std::vector<std::string> before = file_tree(folder.root());
  try {
    FileSet set;
    set.make_folder(dir + "/novo/sub");
    set.add(dir + "/novo/sub/a.txt").append("a");
    set.add(dir + "/b.txt").append("b");
    set.add(dir + "/c.txt");
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  EXPECT_EQ(before, file_tree(folder.root()));
  EXPECT_EQ("antigo\r\n", folder.read("b.txt"));
}

// A file that cannot be created names itself and its cause; the files before it go.
TEST(FileSet, AFileThatCannotBeMadeStopsTheSet) {
  CaseFolder folder = CaseFolder::bare();
  const std::string dir = folder.root().string();
  folder.write("nao_pasta", "x");
  const std::vector<std::string> before = file_tree(folder.root());
  struct Case {
    const char* what;
    bool folder;  // make_folder(path), else add(path)
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {"a file in a folder that is a file", false, dir + "/nao_pasta/a.txt",
       "nao_pasta/a.txt: nao foi possivel escrever o arquivo (pasta inexistente)"},
      // (the cause is the system's: nao e uma pasta on Linux, nao existe on Windows)
      {"a folder under a file", true, dir + "/nao_pasta/sub",
       "sub: nao foi possivel criar a pasta ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      FileSet set;
      set.add(dir + "/primeiro.txt").append("1");
      if (c.folder)
        set.make_folder(c.path);
      else
        set.add(c.path);
      set.commit();
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.says)) << e.what();
    }
    EXPECT_EQ(before, file_tree(folder.root()));
  }
}

}  // namespace
}  // namespace korvel
