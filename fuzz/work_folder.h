#pragma once
// A private working folder for the targets that run phases which open ./entrada/ and
// ./resultados/ files by those names: made once, entered for each input and left again after
// it (so that the fuzzer's own files stay where it was started), removed at exit.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

class WorkFolder {
 public:
  explicit WorkFolder(std::initializer_list<const char*> dirs) {
    std::string templ = (std::filesystem::temp_directory_path() / "korvel_fuzz_XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    root_ = templ;
    for (const char* dir : dirs) std::filesystem::create_directory(root_ / dir);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Removes everything inside dir (the folder itself stays).
  void clear(const char* dir) const {
    for (const auto& entry : std::filesystem::directory_iterator(root_ / dir)) {
      std::filesystem::remove_all(entry.path());
    }
  }
  void write(const std::string& name, const uint8_t* data, std::size_t size) const {
    std::ofstream(root_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  void write(const std::string& name, const std::string& bytes) const {
    write(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::string read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path root_;
};

// The folder is the working directory for the life of the object.
class Inside {
 public:
  explicit Inside(const WorkFolder& folder) {
    if (::getcwd(back_, sizeof back_) == nullptr || ::chdir(folder.root().c_str()) != 0) {
      std::abort();
    }
  }
  ~Inside() {
    if (::chdir(back_) != 0) std::abort();
  }
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;

 private:
  char back_[4096];
};

// With KORVEL_FUZZ_VERBOSE set, the outcome of every input goes to standard error (to see what
// the seeds of a corpus reach).
inline void note(const char* outcome, const char* detail = "") {
  static const bool verbose = std::getenv("KORVEL_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "outcome: %s %s\n", outcome, detail);
}
