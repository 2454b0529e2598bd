/*
 * Makes a throwaway folder on disk, fills it with case inputs and tears it down again. The free
 * functions move whole files as raw bytes, and the CaseFolder methods put root_ before a name and
 * hand it to them. root_ is set by the constructor and emptied by a move, and an empty root_ tells
 * the destructor to leave the disk alone. InFolder switches the working directory of the whole
 * process, so nested ones must end in the reverse of the order they began.
 */
#include "support/case_folder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace korvel {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // Reads to the end of the stream without asking for a size, so it also works on /proc files,
  // which report a size of 0. A file that cannot be opened gives an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<std::string> file_tree(const fs::path& root) {
  std::vector<std::string> names;
  std::error_code error;
  if (!fs::exists(root, error)) return names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    names.push_back(fs::relative(e.path(), root).generic_string() + (e.is_directory() ? "/" : ""));
  // The order of directory iteration is unspecified; sorting makes two trees comparable.
  std::sort(names.begin(), names.end());
  return names;
}

void copy_tree(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

CaseFolder::CaseFolder() : CaseFolder({"entrada", "resultados", "gnu"}) {}

CaseFolder::CaseFolder(std::initializer_list<const char*> dirs) {
#ifdef _WIN32
  std::random_device seed;
  std::mt19937_64 draw(seed());
  for (int k = 0; k < 100 && root_.empty(); ++k) {
    const fs::path p =
        fs::temp_directory_path() / ("korvel_" + std::to_string(draw() % 1000000000));
    // create_directory returns false for a name already taken, and the loop then draws another.
    if (fs::create_directory(p)) root_ = p;
  }
  if (root_.empty()) throw std::runtime_error("cannot make a temporary folder");
#else
  std::string templ = (fs::temp_directory_path() / "korvel_XXXXXX").string();
  // mkdtemp overwrites the six X in place, so templ holds the real path only after the call.
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot make " + templ);
  root_ = templ;
#endif
  for (const char* dir : dirs) fs::create_directory(root_ / dir);
}

CaseFolder::~CaseFolder() {
  if (root_.empty()) return;
  std::error_code ec;
  // A test may have made a folder read-only; give the rights back before removing.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it); ++it) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(root_, ec);
}

void CaseFolder::write(const std::string& name, const std::string& bytes) const {
  write_file(root_ / name, bytes);
}

std::string CaseFolder::read(const std::string& name) const { return file_bytes(root_ / name); }

void CaseFolder::replace_line(const std::string& name, int n, const std::string& by) const {
  const std::string t = read(name);
  std::size_t start = 0;
  // Each pass moves start just past the next newline: in "a\nb\nc\n" with n = 3 it goes 0, 2, 4.
  // Line n must exist and end in a newline, which is kept.
  for (int k = 1; k < n; ++k) start = t.find('\n', start) + 1;
  write(name, t.substr(0, start) + by + t.substr(t.find('\n', start)));
}

void CaseFolder::clear(const char* dir) const {
  for (const auto& entry : fs::directory_iterator(root_ / dir)) fs::remove_all(entry.path());
}

void CaseFolder::write_inputs(const CaseInputs& c) const {
  write("entrada/param.txt", "1.0E-6\n1.0\n100\n1.0E+5\n");
  write("entrada/korvel_dados_geral.txt",
        "'caso.txt'\n" + c.automatico + "\n" + c.tolIt + "\n" + c.tqmin + "\n" + c.Fzero + "\n");
  write("entrada/caso.txt", "'" + c.original + "'\n" + c.ti + "\n" + c.tf + "\n" + c.Fcor + "\n" +
                                c.M + "\n" + c.w + "\n" + c.nmax +
                                "\n0\n0\n0\n0.006\n101325.0\n1\n0.02\n0\n'teste'\n'Ensaio'\n");
}

#ifdef KORVEL_SOURCE_DIR
DemoFolder::DemoFolder() {
  copy_tree(fs::path(KORVEL_SOURCE_DIR) / "examples/demo", root());
  for (const char* out : {"resultados", "gnu"}) clear(out);
  replace_line("entrada/demo_caso.txt", 9, "0");
}
#endif

InFolder::InFolder(const CaseFolder& folder) : back_(fs::current_path()) {
  fs::current_path(folder.root());
}

InFolder::~InFolder() {
  // back_ may be gone by now, and a destructor must not throw.
  std::error_code ignored;
  fs::current_path(back_, ignored);
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    // Steps over the CR LF. After a last record without one, start lands past the end and the loop
    // stops; "a\r\nb\r\n" gives two records, with no empty third.
    start = end + 2;
  }
  return out;
}

}  // namespace korvel
