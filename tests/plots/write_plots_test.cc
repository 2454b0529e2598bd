// The plot phase with the process starter replaced: which programs it starts, in which order,
// with complete scripts on disk, and the one warning when no plotter can be started. The last
// test starts the real gnuplot on a small table.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plot_support.h"
#include "plots/plot_scripts.h"
#include "plots/plots.h"
#include "plots/run_command.h"
#include "support/run_binary.h"
#include "text/layout.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

using Argv = std::vector<std::string>;

struct Call {
  Argv argv;
  std::string script;  // the script file named by the last argument, as it stood at the call
};
std::vector<Call> calls;

ProcessResult record(const Argv& argv) {
  calls.push_back({argv, file_bytes(argv.back())});
  return {true, 0, ""};
}

ProcessResult fail(const Argv& argv) {
  calls.push_back({argv, ""});
  return {false, -1, argv[0] + ": No such file or directory"};
}

ProcessResult only_on_path(const Argv& argv) {
  return argv[0] == "gnuplot" ? record(argv) : fail(argv);
}

ProcessResult exits_with_7(const Argv& argv) {
  calls.push_back({argv, ""});
  return {true, 7, ""};
}

// A working folder with gnu/ and resultados/, entered for the test.
class PlotFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    fs::create_directories(dir_.root() / "gnu");
    fs::create_directories(dir_.root() / "resultados");
    old_ = fs::current_path();
    fs::current_path(dir_.root());
    run_.in.original = "teste01.txt";
    run_.in.caso = "ensaio3";
    run_.in.titulo = "Motor X";
    run_.in.expansao = 2;
    run_.in.Dg = 0.01;
    run_.in.De = 0.02;
    run_.in.pa = 101325;
  }
  void TearDown() override {
    set_process_starter(start_process);
    fs::current_path(old_);
  }
  std::string script_text(int k) const {
    Output out = Output::memory();
    write_plot_script(out, run_.in, k);
    return out.contents();
  }

  CaseFolder dir_ = CaseFolder::bare();
  fs::path old_;
  korvel::Run run_;
  Output log_ = Output::memory();
};

std::string script_arg(int k) { return "./gnu/korvel_curva_F-t" + std::to_string(k) + ".gnu"; }

TEST_F(PlotFolder, EachCompleteScriptGoesToTheLocalPlotterInTurn) {
  set_process_starter(record);
  testing::internal::CaptureStderr();
  write_plots(run_, log_);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  // clang-format off
  EXPECT_EQ(" vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu\r\n", log_.contents());
  // clang-format on
  ASSERT_EQ(10u, calls.size());
  for (int k = 2; k <= 11; ++k) {
    SCOPED_TRACE(k);
    const Call& c = calls[static_cast<std::size_t>(k - 2)];
    EXPECT_EQ((Argv{"./gnuplot/GNUPLOT.exe", script_arg(k)}), c.argv);
    EXPECT_EQ(script_text(k), c.script);  // closed before the plotter starts
  }
}

TEST_F(PlotFolder, GnuplotOnThePathWhenTheLocalPlotterIsMissing) {
  set_process_starter(only_on_path);
  testing::internal::CaptureStderr();
  write_plots(run_, log_);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  ASSERT_EQ(20u, calls.size());
  for (int k = 2; k <= 11; ++k) {
    SCOPED_TRACE(k);
    const std::size_t j = 2 * static_cast<std::size_t>(k - 2);
    EXPECT_EQ((Argv{"./gnuplot/GNUPLOT.exe", script_arg(k)}), calls[j].argv);
    EXPECT_EQ((Argv{"gnuplot", script_arg(k)}), calls[j + 1].argv);
    EXPECT_EQ(script_text(k), calls[j + 1].script);
  }
}

TEST_F(PlotFolder, NoPlotterGivesOneWarningAndAllScripts) {
  set_process_starter(fail);
  testing::internal::CaptureStderr();
  write_plots(run_, log_);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(20u, calls.size());  // every script is still tried
  EXPECT_EQ(
      "AVISO: os graficos nao foram desenhados (./gnuplot/GNUPLOT.exe: No such file or "
      "directory; gnuplot: No such file or directory)\n",
      err);
  for (int k = 2; k <= 11; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(script_text(k), file_bytes(script_arg(k)));
  }
}

TEST_F(PlotFolder, RunCommandSplitsTheLineAndGivesBackTheExitCode) {
  set_process_starter(exits_with_7);
  std::string why = "old";
  EXPECT_EQ(7, run_command(".\\gnuplot\\GNUPLOT.exe  ./gnu/a\\b.gnu   ", why));
  EXPECT_EQ("", why);
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ((Argv{"./gnuplot/GNUPLOT.exe", "./gnu/a/b.gnu"}), calls[0].argv);
  set_process_starter(fail);
  EXPECT_EQ(-1, run_command("   ", why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(1u, calls.size());
}

TEST(StartProcess, WaitsAndGivesBackTheExitCode) {
  const ProcessResult r = start_process({"sh", "-c", "exit 3"});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(3, r.exit_code);
  const ProcessResult killed = start_process({"sh", "-c", "kill -9 $$"});
  EXPECT_TRUE(killed.started);
  EXPECT_EQ(128 + 9, killed.exit_code);
  const ProcessResult missing = start_process({"./no/such/program", "x"});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(0u, missing.why.find("./no/such/program: "));
}

// A few rows in the layout of the time-series table, enough for every plot to draw a curve.
void write_small_table(const std::string& path) {
  static const Layout row("(F12.7,50(1P,E15.6))");
  Output out = Output::file(path);
  write_record(out, Layout("('#',T4,'t[s]')"), {});
  for (int i = 1; i <= 50; ++i) {
    const double t = 0.01 * i;
    const double F = 100 + i;
    write_record(out, row,
                 {t, F, 50.0, 2000.0, 40.0, 10.0, F - 10, 1800.0, 200.0, 1.3, 4.0 + t, 12.0 + t,
                  1.0, 1.2 - t / 10, 1600.0 + i, 300.0 - i, 0.0});
  }
  out.close();
}

TEST_F(PlotFolder, RealGnuplotDrawsTenImages) {
  if (!gnuplot_on_path()) GTEST_SKIP() << "gnuplot is not installed: no image can be drawn";
  write_small_table("resultados/ensaio3_saida_B.txt");
  testing::internal::CaptureStderr();
  write_plots(run_, log_);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string::npos, err.find("AVISO")) << err;
  for (const char* suffix : kImageSuffixes) {
    SCOPED_TRACE(suffix);
    const PngInfo png = png_info(fs::path("resultados") / (std::string("teste01") + suffix));
    EXPECT_TRUE(png.valid);
    EXPECT_EQ(1280u, png.width);
    EXPECT_EQ(720u, png.height);
  }
}

}  // namespace

}  // namespace korvel
