#include "support/run_binary.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace korvel {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("korvel-test-" + std::to_string(rd()));
    if (fs::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have made a folder read-only; give the rights back before removing.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it); ++it) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

void copy_tree(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

RunResult run_korvel_in(const fs::path& dir, const std::string& args, const std::string& setup) {
  const fs::path out = dir / ".stdout";
  const fs::path err = dir / ".stderr";
  // KORVEL_TEST_WRAPPER runs the binary under another program (valgrind, say).
  const char* wrapper = std::getenv("KORVEL_TEST_WRAPPER");
  const std::string command = "cd '" + dir.string() + "' && " + setup + (wrapper ? wrapper : "") +
                              " '" KORVEL_BINARY "' " + args + " </dev/null >'" + out.string() +
                              "' 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  RunResult r;
  if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
  r.out = file_bytes(out);
  r.err = file_bytes(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

}  // namespace korvel
