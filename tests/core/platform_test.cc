// The names and files whose system calls differ between Linux and Windows: the hidden name
// beside a file whatever separates its folders, a file given a name held by another, a report
// replaced while another program holds it open, and names in the system's code page.

#include "core/platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/paths.h"
#include "support/case_folder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace korvel {

namespace {

namespace fs = std::filesystem;

TEST(HiddenPath, DotBeforeTheNameWhateverEndsTheFolder) {
  struct Case {
    const char* path;
    const char* hidden;
  };
  const Case cases[] = {
      {"./resultados/x_saida_B.txt", "./resultados/.x_saida_B.txt.parcial"},
      {"campanha.txt", ".campanha.txt.parcial"},
      {"/tmp/a b/c.csv", "/tmp/a b/.c.csv.parcial"},
#ifdef _WIN32
      {"C:\\ensaios\\x.txt", "C:\\ensaios\\.x.txt.parcial"},
      {"C:x.txt", "C:.x.txt.parcial"},
      {"C:\\a/b\\x.txt", "C:\\a/b\\.x.txt.parcial"},
      {"\\\\servidor\\pasta\\x.txt", "\\\\servidor\\pasta\\.x.txt.parcial"},
#else
      {"a\\x.txt", ".a\\x.txt.parcial"},           // a backslash is part of a Linux name
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.hidden, hidden_path(c.path, ".parcial"));
  }
}

TEST(RenameOver, TheNameGoesToTheNewFileInOneStep) {
  const CaseFolder dir = CaseFolder::bare();
  write_file(dir.at("novo"), "novo");
  write_file(dir.at("velho"), std::string(5000, 'v'));
  EXPECT_EQ(0, rename_over(dir.at("novo").string(), dir.at("velho").string()));
  EXPECT_EQ("novo", file_bytes(dir.at("velho")));
  EXPECT_FALSE(fs::exists(dir.at("novo")));
  EXPECT_EQ(ENOENT, rename_over(dir.at("novo").string(), dir.at("velho").string()));
  EXPECT_EQ("novo", file_bytes(dir.at("velho")));
}

// The name as the system's code page has it reaches std::filesystem as the same name, and back.
TEST(FsPath, NamesInTheSystemsCodePage) {
  const CaseFolder dir = CaseFolder::bare();
  const std::string root = path_name(dir.root());
  EXPECT_EQ(dir.root(), fs_path(root));
#ifdef _WIN32
  // The name in the system's code page, whatever it is: never skipped. A code page without the
  // two letters fails, naming itself; Windows-1252 (the usual one, and Wine's here) gives the
  // bytes known for it.
  const std::wstring wide = L"ensaio \u00E7\u20AC.txt";
  BOOL lacking = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                    static_cast<int>(wide.size()), nullptr, 0, nullptr, &lacking);
  ASSERT_FALSE(lacking) << "the code page " << GetACP() << " has no c cedilla or euro sign";
  std::string name(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      name.data(), n, nullptr, nullptr);
  if (GetACP() == 1252) {
    EXPECT_EQ("ensaio \xE7\x80.txt", name);  // c cedilla and the euro sign in Windows-1252
  }
#else
  const std::string name = "ensaio \xC3\xA7.txt";  // bytes as they stand
  const std::string wide = name;
#endif
  const std::string path = root + "/" + name;
  Output out = Output::file(path);
  out.append("x");
  out.end_record();
  out.close();
  ASSERT_TRUE(fs::exists(dir.root() / wide));
  EXPECT_EQ(name, path_name(fs_path(path).filename()));
  EXPECT_EQ(dir.root() / wide, fs_path(path).lexically_normal());
}

#ifdef _WIN32
// A report open in another program (a spreadsheet holds its file without letting it be
// replaced) cannot be replaced: the run says so, and the older file stays whole.
TEST(HeldOpenReport, StaysWholeAndTheCauseIsNamed) {
  const CaseFolder dir = CaseFolder::bare();
  const std::string path = dir.at("x_saida_A.txt").string();
  write_file(path, "velho\r\n");
  const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  Output out = Output::file(path);
  out.append("novo");
  out.end_record();
  try {
    out.close();
    ADD_FAILURE() << "the file held open was replaced";
  } catch (const FileError& e) {
    EXPECT_EQ(path, e.path);
    EXPECT_EQ("em uso por outro programa", e.note);
  }
  CloseHandle(held);
  EXPECT_EQ("velho\r\n", file_bytes(path));
  EXPECT_FALSE(fs::exists(hidden_path(path, ".parcial")));
}
#endif

}  // namespace

}  // namespace korvel
