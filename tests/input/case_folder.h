#pragma once
// A temporary working folder with entrada/, resultados/ and gnu/, for the phases that open files
// by their ./entrada and ./resultados names and for runs of the real binary.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_binary.h"

namespace korvel {

class CaseFolder {
 public:
  CaseFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "korvel_XXXXXX").string();
    root_ = ::mkdtemp(templ.data());
    for (const char* dir : {"entrada", "resultados", "gnu"}) {
      std::filesystem::create_directory(root_ / dir);
    }
  }
  ~CaseFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  CaseFolder(const CaseFolder&) = delete;
  CaseFolder& operator=(const CaseFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }

  // The three input files of a run that reads entrada/registro.txt: automatic definition off,
  // the case named "teste"; each argument is the text of its line.
  struct Case {
    std::string automatico = "0", tolIt = "0.01", tqmin = "0.05", Fzero = "0.5";
    std::string ti = "0.0", tf = "1.0", Fcor = "10.0", M = "0.1", w = "100", nmax = "1000";
    std::string original = "registro.txt";
  };
  void write_inputs(const Case& c) const {
    write("entrada/param.txt", "1.0E-6\n1.0\n100\n1.0E+5\n");
    write("entrada/korvel_dados_geral.txt",
          "'caso.txt'\n" + c.automatico + "\n" + c.tolIt + "\n" + c.tqmin + "\n" + c.Fzero + "\n");
    write("entrada/caso.txt", "'" + c.original + "'\n" + c.ti + "\n" + c.tf + "\n" + c.Fcor + "\n" +
                                  c.M + "\n" + c.w + "\n" + c.nmax +
                                  "\n0\n0\n0\n0.006\n101325.0\n1\n0.02\n0\n'teste'\n'Ensaio'\n");
  }

  // Runs the real binary in the folder, standard input closed; stdout and stderr are kept.
  struct Outcome {
    int status = -1;
    std::string out, err;
  };
  Outcome run_binary() const {
    const RunResult r = run_korvel_in(root_);
    return {r.status, r.out, r.err};
  }

 private:
  std::filesystem::path root_;
};

// Makes the folder the working directory for the life of the object.
class InFolder {
 public:
  explicit InFolder(const CaseFolder& folder) : back_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.root());
  }
  ~InFolder() { std::filesystem::current_path(back_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path back_;
};

// The records of a text written with CR LF, without their line ends.
inline std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

}  // namespace korvel
