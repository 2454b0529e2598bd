// The three input files as the real binary reads them: a good case starts the run log (each kind
// of bad input, one clear line on standard error, status 1 and no report, is a row of the
// bad-input matrix, tests/run/bad_input_matrix_e2e_test.cc).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

const char kParam[] = "1e-6\n1.0\n100\n1000.0\n";
const char kGeneral[] = "caso.txt\n0\n0.01\n0.1\n0.5\n";
const char kCase[] =
    "registro.txt\n0.0\n0.02\n10.0\n0.05\n100\n1000\n0\n0\n0\n0.01\n101325\n0\n0.02\n0\n"
    "'ensaio A'\n'Motor de teste'\n";

struct Folder : CaseFolder {
  Folder(const std::string& param = kParam, const std::string& general = kGeneral,
         const std::string& caso = kCase) {
    write_file(root() / "entrada/param.txt", param);
    write_file(root() / "entrada/korvel_dados_geral.txt", general);
    write_file(root() / "entrada/caso.txt", caso);
    write_file(root() / "entrada/registro.txt", "0 0\n0.01 20\n0.02 20\n0.03 0\n");
  }
  bool results_empty() const { return fs::is_empty(root() / "resultados"); }
};

// clang-format off
const std::string kHeader =
    "#\r\n#  Sa\xED" "da do programa KORVEL, vers\xE3" "o de 11 Nov 2015\r\n#\r\n"
    "#  Caso   = ensaio A\r\n#\r\n#  T\xED" "tulo = Motor de teste\r\n#\r\n"
    " Leu os dados principais\r\n";
// clang-format on

TEST(InputsEndToEnd, GoodInputsStartTheRunLog) {
  Folder f;
  RunResult r = run_korvel_in(f.root());
  const std::string log = file_bytes(f.root() / "resultados/ensaio A_saida_H.txt");
  EXPECT_EQ(kHeader, log.substr(0, kHeader.size()));
}

TEST(InputsEndToEnd, FolderArgumentRunsThere) {
  Folder f;
  CaseFolder elsewhere = CaseFolder::bare();
  RunResult r = run_korvel_in(elsewhere.root(), "'" + f.root().string() + "'");
  EXPECT_TRUE(fs::exists(f.root() / "resultados/ensaio A_saida_H.txt")) << r.err;
}

TEST(InputsEndToEnd, HelpAndVersion) {
  CaseFolder d = CaseFolder::bare();
  RunResult help = run_korvel_in(d.root(), "--help");
  EXPECT_EQ(0, help.status);
  EXPECT_NE(std::string::npos, help.out.find("entrada/param.txt"));
  RunResult version = run_korvel_in(d.root(), "--version");
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(0u, version.out.find("korvel "));
  RunResult missing = run_korvel_in(d.root(), "nao-existe");
  EXPECT_EQ(1, missing.status);
  EXPECT_EQ("ERRO: pasta nao-existe: nao existe\n", missing.err);
}

TEST(InputsEndToEnd, MissingParameterFileIsNotCreated) {
  Folder f;
  fs::remove(f.root() / "entrada/param.txt");
  RunResult r = run_korvel_in(f.root());
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("./entrada/param.txt: arquivo inexistente")) << r.err;
  EXPECT_FALSE(fs::exists(f.root() / "entrada/param.txt"));
}

// A folder that is no case folder (no entrada/) is named with the cause, by the run and by
// taxa alike, and nothing is written there.
TEST(InputsEndToEnd, AFolderThatIsNoCaseSaysSo) {
  struct Case {
    const char* args;
    const char* setup;  // in the folder, before
    const char* says;
  };
  // clang-format off
  const Case cases[] = {
      {"docs", "mkdir docs", "ERRO: pasta docs: nao e uma pasta de ensaio (entrada/: nao existe)\n"},
      {"", "", "ERRO: a pasta atual nao e uma pasta de ensaio (entrada/: nao existe)\n"},
      {"docs", "mkdir docs && touch docs/entrada",
       "ERRO: pasta docs: nao e uma pasta de ensaio (entrada/: nao e uma pasta)\n"},
      {"taxa docs", "mkdir docs", "ERRO: pasta docs: nao e uma pasta de ensaio (entrada/: nao existe)\n"},
      {"taxa nada", "", "ERRO: pasta nada: nao existe\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CaseFolder d = CaseFolder::bare();
    if (*c.setup != '\0') {
      ASSERT_EQ(0, std::system(("cd '" + d.root().string() + "' && " + c.setup).c_str()));
    }
    const std::vector<std::string> before = file_tree(d.root());
    const RunResult r = run_korvel_in(d.root(), c.args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(c.says, r.err);
    EXPECT_EQ(before, file_tree(d.root()));
  }
}

TEST(InputsEndToEnd, MissingResultsFolderIsAWriteError) {
  Folder f;
  fs::remove(f.root() / "resultados");
  RunResult r = run_korvel_in(f.root());
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("./resultados/ensaio A_saida_H.txt")) << r.err;
}

}  // namespace

}  // namespace korvel
