// The plots of a whole run of the real binary on the bundled demo case: the ten PNG images that
// gnuplot draws, the plotter named by --gnuplot and never one in the data folder, no scripts
// without graficos = 1, a normal end with one warning when no plotter exists at all, a hung
// plotter ended after its time limit or when korvel dies, the plots side by side leaving what
// one after another leaves, and an interrupted plot leaving the earlier image.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plot_support.h"
#include "support/run_binary.h"
#include "support/tiny_png.h"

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
  // a copy of its script in the case folder (it runs in a folder of its own).
  fs::path add_plotter(const std::string& path) const {
    const fs::path p = root() / path;
    fs::create_directories(p.parent_path());
    const std::string at = root().string();
    write_file(p, "#!/bin/sh\necho \"$0 $*\" >> '" + at + "/calls.txt'\ncp \"$1\" '" + at +
                      "'/\"$1.seen\"\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }
  void no_plots() const {
    const fs::path caso = root() / "entrada/demo_caso.txt";
    std::string text = file_bytes(caso);
    const std::size_t at = text.find("1                    graficos");
    if (at != std::string::npos) text[at] = '0';
    write_file(caso, text);
  }
  int scripts() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(root() / "gnu")) {
      n += e.path().extension() == ".gnu";
    }
    return n;
  }
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    all.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return all;
}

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
  std::vector<std::string> want;
  for (int k = 2; k <= 11; ++k) {
    const std::string script = "./gnu/korvel_curva_F-t" + std::to_string(k) + ".gnu";
    want.push_back(named.string() + " " + script);
    SCOPED_TRACE(script);
    EXPECT_EQ(file_bytes(demo.root() / script), file_bytes(demo.root() / (script + ".seen")));
  }
  // Side by side, the calls come in any order.
  std::vector<std::string> got = lines(file_bytes(demo.root() / "calls.txt"));
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(want, got);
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
  write_file(hang,
             "#!/bin/sh\necho $$ >> '" + demo.root().string() + "/pids.txt'\nexec sleep 60\n");
  fs::permissions(hang, fs::perms::owner_all);
  const RunResult r =
      run_korvel_in(demo.root(), "--gnuplot '" + hang.string() + "' --tempo-limite-grafico 0.2");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find("AVISO: o grafico ./resultados/demo_registro_R.png nao foi desenhado (o "
                       "gnuplot nao terminou em 0.2 s e foi encerrado)\n"))
      << r.err;
  // Each of the ten images has its warning, however far its plotter came before its end (on a
  // loaded machine it may be ended before it has written its pid); every plotter that wrote its
  // pid has ended.
  const std::string ended =
      " nao foi desenhado (o gnuplot nao terminou em 0.2 s e foi encerrado)\n";
  std::size_t warnings = 0;
  for (std::size_t at = r.err.find(ended); at != std::string::npos; at = r.err.find(ended, at + 1))
    ++warnings;
  EXPECT_EQ(10u, warnings) << r.err;
  const std::vector<std::string> pids = lines(file_bytes(demo.root() / "pids.txt"));
  EXPECT_LE(pids.size(), 10u);
  for (const std::string& pid : pids) EXPECT_TRUE(process_ended(pid)) << pid;
  EXPECT_TRUE(ends_with(demo.log(), kLastMessage));
}

// Killing korvel while the plotters run ends the plotters too.
TEST(PlotsEndToEnd, KillingKorvelEndsThePlotter) {
  Demo demo;
  const fs::path hang = demo.root() / "hang.sh";
  write_file(hang, "#!/bin/sh\necho $$ >> '" + demo.root().string() + "/pid.txt'\nexec sleep 60\n");
  fs::permissions(hang, fs::perms::owner_all);
  // korvel in the background; once the plotter has written its pid, korvel is killed.
  const std::string command = "cd '" + demo.root().string() +
                              "' && ('" KORVEL_BINARY "' --gnuplot '" + hang.string() +
                              "' </dev/null >/dev/null 2>&1 & echo $! > korvel_pid.txt; "
                              "n=0; while [ ! -s pid.txt ] && [ $n -lt 600 ]; do "
                              "sleep 0.05; n=$((n+1)); done; "
                              "kill -9 $(cat korvel_pid.txt); wait) >/dev/null 2>&1";
  std::system(command.c_str());
  const std::vector<std::string> pids = lines(file_bytes(demo.root() / "pid.txt"));
  ASSERT_FALSE(pids.empty());
  for (const std::string& pid : pids) EXPECT_TRUE(process_ended(pid)) << pid;
  // clang-format off
  EXPECT_TRUE(ends_with(demo.log(), " vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu\r\n"));
  // clang-format on
}

// The cores this process may run on: korvel draws that many plots at once.
int cores_here() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// The hidden files and folders korvel left in resultados/.
std::vector<std::string> hidden_in(const fs::path& dir) {
  std::vector<std::string> hidden;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name[0] == '.') hidden.push_back(name);
  }
  return hidden;
}

// A stand-in plotter: finds its script number k and the image its script names, then does what
// body says with them ($k, $out; ROOT is the case folder).
fs::path add_stand_in(const Demo& demo, const std::string& body) {
  const fs::path p = demo.root() / "plotter.sh";
  write_file(demo.root() / "png_head", kPngHead);  // an image's head and end, for tiny_png
  write_file(demo.root() / "png_end", kPngEnd);
  write_file(p, "#!/bin/sh\nROOT='" + demo.root().string() +
                    "'\nk=${1##*F-t}; k=${k%.gnu}\n"
                    "out=$(sed -n \"s/^set out '\\(.*\\)'.$/\\1/p\" \"$1\")\n" +
                    body);
  fs::permissions(p, fs::perms::owner_all);
  return p;
}

// The plots drawn side by side, finishing in the reverse of their order (where the cores let
// all ten run at once), one failing and one leaving an empty image: the console, the log and the
// images are those that one plot after another leaves. The log is the log of the same run
// without plots, with the plot message and the two warnings, in the plots' order, before the
// last message.
TEST(PlotsEndToEnd, SideBySideTheyLeaveWhatOneAfterAnotherLeaves) {
  const bool all_at_once = cores_here() >= 10;
  Demo plain;
  plain.no_plots();
  const RunResult without = run_korvel_in(plain.root());
  ASSERT_EQ(0, without.status) << without.err;

  Demo demo;
  for (const char* suffix : kImageSuffixes) {
    write_file(demo.root() / "resultados" / (std::string("demo_registro") + suffix),
               std::string("anterior") + suffix);
  }
  // Each plot but the last waits until the one after it has ended.
  const std::string wait = all_at_once ? "n=0\nif [ $k -lt 11 ]; then\n"
                                         "  while [ ! -e \"$ROOT/feito_$((k+1))\" ] && "
                                         "[ $n -lt 6000 ]; do sleep 0.01; n=$((n+1)); done\n"
                                         "fi\n"
                                       : "";
  const fs::path plotter =
      add_stand_in(demo, wait +
                             "r=0\ncase $k in\n"
                             "  5) printf meia > \"$out\"; r=1 ;;\n"
                             "  7) : > \"$out\" ;;\n"
                             "  *) { cat \"$ROOT/png_head\"; printf \"imagem $k\"; "
                             "cat \"$ROOT/png_end\"; } > \"$out\" ;;\n"
                             "esac\n"
                             "echo $k >> \"$ROOT/ordem.txt\"\n"
                             "touch \"$ROOT/feito_$k\"\nexit $r\n");
  const RunResult r = run_korvel_in(demo.root(), "--gnuplot '" + plotter.string() + "'");
  EXPECT_EQ(0, r.status) << r.err;
  const std::string p0 =
      "AVISO: o grafico ./resultados/demo_registro_p0.png nao foi desenhado (o gnuplot terminou "
      "com o codigo 1)";
  const std::string Ee =
      "AVISO: o grafico ./resultados/demo_registro_Ee.png nao foi desenhado (a imagem esta vazia)";
  EXPECT_EQ(without.out, r.out);
  EXPECT_EQ(p0 + "\n" + Ee + "\n", r.err);
  // clang-format off
  std::string want_log = plain.log();
  want_log.insert(want_log.size() - kLastMessage.size(),
                  " vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu\r\n " + p0 + "\r\n " +
                      Ee + "\r\n");
  // clang-format on
  EXPECT_EQ(want_log, demo.log());
  for (int k = 2; k <= 11; ++k) {
    const std::string suffix = kImageSuffixes[k - 2];
    SCOPED_TRACE(suffix);
    const std::string want =
        k == 5 || k == 7 ? "anterior" + suffix : tiny_png("imagem " + std::to_string(k));
    EXPECT_EQ(want, file_bytes(demo.root() / "resultados" / ("demo_registro" + suffix)));
  }
  EXPECT_EQ(std::vector<std::string>{}, hidden_in(demo.root() / "resultados"));
  if (all_at_once) {
    EXPECT_EQ("11\n10\n9\n8\n7\n6\n5\n4\n3\n2\n", file_bytes(demo.root() / "ordem.txt"));
  }
}

// A plotter that exits 0 but writes bytes that are no image, or the head of one only: each
// image is warned of and the earlier one stays.
TEST(PlotsEndToEnd, BytesThatAreNoImageAreWarnedOf) {
  Demo demo;
  for (const char* suffix : kImageSuffixes) {
    write_file(demo.root() / "resultados" / (std::string("demo_registro") + suffix),
               std::string("anterior") + suffix);
  }
  const fs::path plotter =
      add_stand_in(demo,
                   "if [ $k -lt 7 ]; then head -c 300 /dev/urandom > \"$out\"; "
                   "else cat \"$ROOT/png_head\" > \"$out\"; fi\n");
  const RunResult r = run_korvel_in(demo.root(), "--gnuplot '" + plotter.string() + "'");
  EXPECT_EQ(0, r.status) << r.err;
  std::string want;
  for (const char* suffix : kImageSuffixes) {
    want += "AVISO: o grafico ./resultados/demo_registro" + std::string(suffix) +
            " nao foi desenhado (a imagem nao e um PNG completo)\n";
  }
  EXPECT_EQ(want, r.err);
  for (const char* suffix : kImageSuffixes) {
    SCOPED_TRACE(suffix);
    EXPECT_EQ(std::string("anterior") + suffix,
              file_bytes(demo.root() / "resultados" / (std::string("demo_registro") + suffix)));
  }
  EXPECT_EQ(std::vector<std::string>{}, hidden_in(demo.root() / "resultados"));
}

// Ctrl-C while the plotters draw: every image of the earlier run stays byte for byte, no hidden
// file or folder is left, the plotters are ended, one line says so, and korvel ends by the
// signal. The log shows how far the run came.
TEST(PlotsEndToEnd, AnInterruptedPlotLeavesTheEarlierImage) {
  Demo demo;
  for (const char* suffix : kImageSuffixes) {
    write_file(demo.root() / "resultados" / (std::string("demo_registro") + suffix),
               std::string("anterior") + suffix);
  }
  const fs::path plotter =
      add_stand_in(demo, "printf meia > \"$out\"\necho $$ >> \"$ROOT/pids.txt\"\nexec sleep 60\n");
  const char* wrapper = std::getenv("KORVEL_TEST_WRAPPER");
  const std::string command = "cd '" + demo.root().string() + "' && exec " +
                              (wrapper ? wrapper : "") + " '" KORVEL_BINARY "' --gnuplot '" +
                              plotter.string() + "' </dev/null >/dev/null 2>err.txt";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  const int started = std::min(10, cores_here());
  for (int n = 0; n < 6000; ++n) {
    const std::string pids = file_bytes(demo.root() / "pids.txt");
    if (std::count(pids.begin(), pids.end(), '\n') >= started) break;
    ::usleep(10000);
  }
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(
      "INTERROMPIDO: os arquivos incompletos foram apagados; os que ainda nao tinham sido "
      "refeitos ficaram como estavam\n",
      file_bytes(demo.root() / "err.txt"));
  for (const char* suffix : kImageSuffixes) {
    SCOPED_TRACE(suffix);
    EXPECT_EQ(std::string("anterior") + suffix,
              file_bytes(demo.root() / "resultados" / (std::string("demo_registro") + suffix)));
  }
  EXPECT_EQ(std::vector<std::string>{}, hidden_in(demo.root() / "resultados"));
  const std::vector<std::string> pids = lines(file_bytes(demo.root() / "pids.txt"));
  EXPECT_EQ(static_cast<std::size_t>(started), pids.size());
  for (const std::string& p : pids) EXPECT_TRUE(process_ended(p)) << p;
  // clang-format off
  EXPECT_TRUE(ends_with(demo.log(), " vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu\r\n"));
  // clang-format on
}

}  // namespace

}  // namespace korvel
