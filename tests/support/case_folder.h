#pragma once
// A temporary case folder for the tests and the fuzz targets: made fresh under the system's
// temporary folder, removed with everything in it when the object goes. Free of GoogleTest, so
// that the fuzz targets share it.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace korvel {

std::string file_bytes(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);
// Every file and folder under root by its name relative to root, '/'-separated, a folder's name
// ended with '/', sorted; empty when root does not exist.
std::vector<std::string> file_tree(const std::filesystem::path& root);
// Copies a folder tree (the files keep their bytes).
void copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

// The lines of the three input files of a run that reads entrada/registro.txt: automatic
// definition off, the case named "teste"; each field is the text of its line.
struct CaseInputs {
  std::string automatico = "0", tolIt = "0.01", tqmin = "0.05", Fzero = "0.5";
  std::string ti = "0.0", tf = "1.0", Fcor = "10.0", M = "0.1", w = "100", nmax = "1000";
  std::string original = "registro.txt";
};

class CaseFolder {
 public:
  // With the folders of a case (entrada/, resultados/, gnu/) or only those given.
  CaseFolder();
  explicit CaseFolder(std::initializer_list<const char*> dirs);
  // An empty folder.
  static CaseFolder bare() { return CaseFolder({}); }
  ~CaseFolder();
  CaseFolder(CaseFolder&& other) noexcept : root_(std::move(other.root_)) { other.root_.clear(); }
  CaseFolder(const CaseFolder&) = delete;
  CaseFolder& operator=(const CaseFolder&) = delete;
  CaseFolder& operator=(CaseFolder&&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path at(const std::string& name) const { return root_ / name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }
  // Replaces line n (1-based) of a file of the folder.
  void replace_line(const std::string& name, int n, const std::string& by) const;
  // Removes everything inside dir (the folder itself stays).
  void clear(const char* dir) const;
  void write_inputs(const CaseInputs& c) const;

 private:
  std::filesystem::path root_;
};

// The bundled demo case: its inputs, empty resultados/ and gnu/, and graficos 0 (no plots).
class DemoFolder : public CaseFolder {
 public:
  DemoFolder();
};

// The folder is the working directory for the life of the object.
class InFolder {
 public:
  explicit InFolder(const CaseFolder& folder);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path back_;
};

// The records of a text written with CR LF, without their line ends.
std::vector<std::string> records(const std::string& text);

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& dir);

}  // namespace korvel
