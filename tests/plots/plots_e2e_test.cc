// The plots of a whole run of the real binary on the bundled demo case: the ten PNG images that
// gnuplot draws, the plotter named by --gnuplot and never one in the data folder, no scripts
// without graficos = 1, a normal end with one warning when no plotter exists at all, and a hung
// plotter ended after its time limit or when korvel dies.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "plot_support.h"
#include "support/run_binary.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

// The plot message comes between the messages of the table, the certification report and the
// motor file and the last one.
// clang-format off
const std::string kPlotsLogEnd =
    " vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu\r\n"
    " vai come\xE7" "ar a abrir os arquivos de sa\xED" "da\r\n";
const std::string kLastMessage = " vai come\xE7" "ar a abrir os arquivos de sa\xED" "da\r\n";
const std::string kLogEnd =
    " vai come\xE7" "ar a escrita da sa\xED" "da B\r\n"
    " vai come\xE7" "ar a escrita da sa\xED" "da de certifica\xE7\xE3" "o\r\n"
    " vai come\xE7" "ar a escrita do arquivo do motor para simuladores (.eng)\r\n"
    " vai come\xE7" "ar a escrita do relat\xF3" "rio HTML\r\n" +
    kPlotsLogEnd;
// clang-format on

struct Demo {
  CaseFolder dir = CaseFolder::bare();
  fs::path root() const { return dir.root() / "demo"; }
  // Only the inputs: outputs of an earlier run of the example must not count.
  Demo() {
    fs::create_directories(root());
    copy_tree(fs::path(KORVEL_SOURCE_DIR) / "examples/demo/entrada", root() / "entrada");
    fs::create_directories(root() / "gnu");
    fs::create_directories(root() / "resultados");
  }
  std::string log() const { return file_bytes(root() / "resultados/demo_saida_H.txt"); }
  // A stand-in plotter at the path, relative to the case folder, that notes its command line and
  // a copy of its script.
  fs::path add_plotter(const std::string& path) const {
    const fs::path p = root() / path;
    fs::create_directories(p.parent_path());
    write_file(p, "#!/bin/sh\necho \"$0 $*\" >> calls.txt\ncp \"$1\" \"$1.seen\"\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }
  int scripts() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(root() / "gnu")) {
      n += e.path().extension() == ".gnu";
    }
    return n;
  }
};

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(PlotsEndToEnd, DemoDrawsTenImages) {
  if (!gnuplot_on_path()) {
    GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox): no image to check";
  }
  Demo demo;
  const RunResult r = run_korvel_in(demo.root());
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find("AVISO")) << r.err;
  ASSERT_TRUE(fs::exists(demo.root() / "resultados/demo_saida_B.txt"))
      << "the run wrote no time-series table, so gnuplot has nothing to draw";
  EXPECT_EQ(10, demo.scripts());
  for (const char* suffix : kImageSuffixes) {
    SCOPED_TRACE(suffix);
    const fs::path image = demo.root() / "resultados" / (std::string("demo_registro") + suffix);
    ASSERT_TRUE(fs::exists(image));
    EXPECT_LT(1000u, fs::file_size(image));
    const PngInfo png = png_info(image);
    EXPECT_TRUE(png.valid);
    EXPECT_EQ(1280u, png.width);
    EXPECT_EQ(720u, png.height);
  }
  EXPECT_TRUE(ends_with(demo.log(), kLogEnd));
}

// A program at ./gnuplot/GNUPLOT.exe in the case folder is never started; the one --gnuplot names
// gets each closed script.
TEST(PlotsEndToEnd, TheNamedPlotterGetsEachClosedScriptAndTheLocalOneNothing) {
  Demo demo;
  demo.add_plotter("gnuplot/GNUPLOT.exe");
  const fs::path named = demo.add_plotter("ferramentas/meu gnuplot");
  const RunResult r = run_korvel_in(demo.root(), "--gnuplot 'ferramentas/meu gnuplot'");
  EXPECT_EQ(0, r.status) << r.err;
  std::string want;
  for (int k = 2; k <= 11; ++k) {
    const std::string script = "./gnu/korvel_curva_F-t" + std::to_string(k) + ".gnu";
    want += named.string() + " " + script + "\n";
    SCOPED_TRACE(script);
    EXPECT_EQ(file_bytes(demo.root() / script), file_bytes(demo.root() / (script + ".seen")));
  }
  EXPECT_EQ(want, file_bytes(demo.root() / "calls.txt"));
  // The stand-in draws no image: one warning per image, and the run ends normally.
  EXPECT_NE(std::string::npos,
            r.err.find("AVISO: o grafico ./resultados/demo_registro_empuxo.png nao foi desenhado "
                       "(a imagem nao foi criada)\n"))
      << r.err;
  EXPECT_TRUE(ends_with(demo.log(), kLastMessage));
}

TEST(PlotsEndToEnd, NoScriptAndNoPlotterWithoutGraficos) {
  Demo demo;
  demo.add_plotter("gnuplot/GNUPLOT.exe");
  const fs::path caso = demo.root() / "entrada/demo_caso.txt";
  std::string text = file_bytes(caso);
  const std::size_t at = text.find("1                    graficos");
  ASSERT_NE(std::string::npos, at);
  text[at] = '0';
  write_file(caso, text);
  const RunResult r = run_korvel_in(demo.root());
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0, demo.scripts());
  EXPECT_FALSE(fs::exists(demo.root() / "calls.txt"));
  // clang-format off
  EXPECT_EQ(std::string::npos, demo.log().find("gr\xE1" "fico"));
  // clang-format on
}

// With neither ./gnuplot/GNUPLOT.exe nor a gnuplot on the PATH.
TEST(PlotsEndToEnd, WithoutAnyPlotterTheRunEndsNormallyWithOneWarning) {
  Demo demo;
  CaseFolder empty_path = CaseFolder::bare();
  const fs::path err = demo.root() / "err.txt";
  const std::string command = "cd '" + demo.root().string() + "' && PATH='" +
                              empty_path.root().string() +
                              "' '" KORVEL_BINARY
                              "' </dev/null "
                              ">/dev/null 2>'" +
                              err.string() + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(0, WEXITSTATUS(raw));
  const std::string warning = file_bytes(err);
  EXPECT_EQ(0u, warning.find("AVISO: os graficos nao foram desenhados (")) << warning;
  EXPECT_NE(std::string::npos, warning.find("gnuplot: nao existe")) << warning;
  EXPECT_EQ(warning.size() - 1, warning.find('\n')) << warning;  // a single line
  EXPECT_EQ(10, demo.scripts());
  // clang-format off
  EXPECT_TRUE(ends_with(demo.log(), " vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu\r\n " +
                                        warning.substr(0, warning.size() - 1) + "\r\n" +
                                        kLastMessage));
  // clang-format on
}

// A plotter that never ends is ended after the time limit, image after image, with a warning
// each; the run ends normally and no plotter is left running.
TEST(PlotsEndToEnd, AHungPlotterIsEndedAfterItsTimeLimit) {
  Demo demo;
  const fs::path hang = demo.root() / "hang.sh";
  write_file(hang, "#!/bin/sh\necho $$ >> pids.txt\nexec sleep 60\n");
  fs::permissions(hang, fs::perms::owner_all);
  const RunResult r =
      run_korvel_in(demo.root(), "--gnuplot '" + hang.string() + "' --tempo-limite-grafico 0.2");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find("AVISO: o grafico ./resultados/demo_registro_R.png nao foi desenhado (o "
                       "gnuplot nao terminou em 0.2 s e foi encerrado)\n"))
      << r.err;
  const std::string pids = file_bytes(demo.root() / "pids.txt");
  EXPECT_EQ(10, std::count(pids.begin(), pids.end(), '\n'));
  for (std::size_t at = 0; at < pids.size(); at = pids.find('\n', at) + 1) {
    const std::string pid = pids.substr(at, pids.find('\n', at) - at);
    EXPECT_FALSE(fs::exists("/proc/" + pid)) << pid;
  }
  EXPECT_TRUE(ends_with(demo.log(), kLastMessage));
}

// Killing korvel while the plotter runs ends the plotter too.
TEST(PlotsEndToEnd, KillingKorvelEndsThePlotter) {
  Demo demo;
  const fs::path hang = demo.root() / "hang.sh";
  write_file(hang, "#!/bin/sh\necho $$ > pid.txt\nexec sleep 60\n");
  fs::permissions(hang, fs::perms::owner_all);
  // korvel in the background; once the plotter has written its pid, korvel is killed.
  const std::string command = "cd '" + demo.root().string() +
                              "' && ('" KORVEL_BINARY "' --gnuplot '" + hang.string() +
                              "' </dev/null >/dev/null 2>&1 & echo $! > korvel_pid.txt; "
                              "n=0; while [ ! -s pid.txt ] && [ $n -lt 600 ]; do "
                              "sleep 0.05; n=$((n+1)); done; "
                              "kill -9 $(cat korvel_pid.txt); wait) >/dev/null 2>&1";
  std::system(command.c_str());
  const std::string pid = file_bytes(demo.root() / "pid.txt");
  ASSERT_FALSE(pid.empty());
  const std::string proc = "/proc/" + pid.substr(0, pid.find('\n'));
  for (int k = 0; k < 100 && fs::exists(proc); ++k) ::usleep(20000);  // the kernel's turn
  const std::string stat = file_bytes(proc + "/stat");
  EXPECT_TRUE(stat.empty() || stat.find(") Z ") != std::string::npos) << stat;
  // clang-format off
  EXPECT_TRUE(ends_with(demo.log(), " vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu\r\n"));
  // clang-format on
}

}  // namespace

}  // namespace korvel
