// The time-series table file of whole runs of the real binary: the table is written under a hidden
// name while the pressure is reconstructed and takes its own name only at its turn, so a run that
// stops leaves an earlier run's table as it was, a failed write leaves no table, and a table
// named by a link is written through the link.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

// The demo case without plots, in a fresh folder.
struct Demo : DemoFolder {
  std::string table() const { return file_bytes(at("resultados/demo_saida_B.txt")); }
  std::set<std::string> results() const {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(at("resultados"))) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
};

const std::set<std::string> kCompleteRun = {
    "demo.eng",         "demo.rse",         "demo_certificacao.txt", "demo_relatorio.html",
    "demo_saida_A.txt", "demo_saida_B.txt", "demo_saida_C.txt",      "demo_saida_H.txt",
    "submissao"};

const std::string kTableNotWritten =
    "ERRO: ./resultados/demo_saida_B.txt: nao foi possivel escrever o arquivo";

// The table of a plain run of the demo.
const std::string& plain_table() {
  static const std::string table = [] {
    Demo demo;
    EXPECT_EQ(0, run_korvel_in(demo.root()).status);
    return demo.table();
  }();
  return table;
}

TEST(TableEndToEnd, ASecondRunReplacesTheTableAndLeavesNothingElse) {
  Demo demo;
  ASSERT_EQ(0, run_korvel_in(demo.root()).status);
  write_file(demo.at("resultados/demo_saida_B.txt"), "an older table");
  const RunResult r = run_korvel_in(demo.root());
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(plain_table(), demo.table());
  EXPECT_LT(512000u, plain_table().size());  // too large for the limit of AFailedWriteLeavesNoTable
  EXPECT_EQ(kCompleteRun, demo.results());
}

TEST(TableEndToEnd, ARunThatStopsLeavesTheEarlierTable) {
  Demo demo;
  demo.replace_line("entrada/param.txt", 3, "0");  // itmax 0: ERRO 01 at the first burning sample
  write_file(demo.at("resultados/demo_saida_B.txt"), "the table of an earlier run");
  const RunResult r = run_korvel_in(demo.root());
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("ERRO 01")) << r.out;
  EXPECT_EQ("the table of an earlier run", demo.table());
  EXPECT_EQ((std::set<std::string>{"demo_saida_B.txt", "demo_saida_C.txt", "demo_saida_H.txt"}),
            demo.results());
}

TEST(TableEndToEnd, AFailedWriteLeavesNoTable) {
  Demo demo;
  // Files of at most 1000 blocks of 512 bytes: the impulse listing (about 120 kB) and the run
  // log (about 200 kB) fit, the table (about 600 kB) does not.
  const RunResult r = run_korvel_in(demo.root(), "", "trap '' XFSZ; ulimit -f 1000; ");
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find(kTableNotWritten)) << r.err;
  EXPECT_EQ((std::set<std::string>{"demo_saida_A.txt", "demo_saida_C.txt", "demo_saida_H.txt"}),
            demo.results());
}

TEST(TableEndToEnd, ATableNamedByALinkIsWrittenThroughIt) {
  Demo demo;
  write_file(demo.at("elsewhere.txt"), "");
  fs::create_symlink("../elsewhere.txt", demo.at("resultados/demo_saida_B.txt"));
  const RunResult r = run_korvel_in(demo.root());
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_TRUE(fs::is_symlink(demo.at("resultados/demo_saida_B.txt")));
  EXPECT_EQ(plain_table(), file_bytes(demo.at("elsewhere.txt")));
  EXPECT_EQ(kCompleteRun, demo.results());
}

// The demo record at 50 times its rate (F interpolated, its dropped samples filled first), torig
// 1: about 120000 table rows, so the rows are written in many pieces while the samples are solved.
void use_long_record(const Demo& demo) {
  std::istringstream in(file_bytes(demo.at("entrada/demo_registro.txt")));
  std::vector<double> F;
  for (double t, f; in >> t >> f;) F.push_back(f);
  for (std::size_t k = 1; k + 1 < F.size(); ++k) {
    if (F[k] == 0 && F[k - 1] > 50 && F[k + 1] > 50) F[k] = (F[k - 1] + F[k + 1]) / 2;
  }
  std::string record;
  char line[64];
  for (std::size_t k = 0; k + 1 < F.size(); ++k) {
    for (int j = 0; j < 50; ++j) {
      const double f = F[k] + (F[k + 1] - F[k]) * j / 50;
      std::snprintf(line, sizeof line, "%.6f %.4f\n",
                    (50.0 * static_cast<double>(k) + static_cast<double>(j)) / 50000, f);
      record += line;
    }
  }
  write_file(demo.at("entrada/demo_registro.txt"), record);
  demo.replace_line("entrada/demo_caso.txt", 6, "50000");
  demo.replace_line("entrada/demo_caso.txt", 7, "1000000");
  demo.replace_line("entrada/demo_caso.txt", 8, "1");
}

TEST(TableLongRecord, WrittenAheadTheTableIsTheOneWrittenAtItsTurn) {
  Demo ahead, at_turn;
  use_long_record(ahead);
  use_long_record(at_turn);
  write_file(at_turn.at("elsewhere.txt"), "");  // through a link: written at its turn
  fs::create_symlink("../elsewhere.txt", at_turn.at("resultados/demo_saida_B.txt"));
  ASSERT_EQ(0, run_korvel_in(ahead.root()).status);
  ASSERT_EQ(0, run_korvel_in(at_turn.root()).status);
  const std::string table = ahead.table();
  EXPECT_LT(100000 * 254u, table.size());
  EXPECT_TRUE(table == file_bytes(at_turn.at("elsewhere.txt")));
  for (const char* other : {"demo_saida_A.txt", "demo_saida_H.txt"}) {
    SCOPED_TRACE(other);
    const fs::path name = fs::path("resultados") / other;
    EXPECT_TRUE(file_bytes(ahead.at(name)) == file_bytes(at_turn.at(name)));
  }
}

}  // namespace

}  // namespace korvel
