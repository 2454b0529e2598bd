#pragma once
// Support for end-to-end tests: a fresh working folder and a run of the real korvel binary in it.

#include <filesystem>
#include <string>

namespace korvel {

struct RunResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// A new empty folder under the system's temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs korvel with the folder as its working folder, standard input empty; under the command
// in KORVEL_TEST_WRAPPER when that is set ("valgrind -q --error-exitcode=99"). setup runs in the
// same shell first ("ulimit -f 1000;").
RunResult run_korvel_in(const std::filesystem::path& dir, const std::string& args = "",
                        const std::string& setup = "");

std::string file_bytes(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);
// Copies a folder tree (the files keep their bytes).
void copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace korvel
