// On Windows the plotter's line goes to cmd.exe of the system folder with /c: its exit code comes
// back, and a line that outlives the time limit is ended with what it started. (Elsewhere the
// same is tested in write_plots_test.cc with a POSIX shell.)

#ifdef _WIN32

#include <gtest/gtest.h>

#include <chrono>

#include "plots/run_command.h"

namespace korvel {

namespace {

TEST(WindowsPlotter, TheLineGoesToCmdAndItsExitCodeComesBack) {
  const ProcessResult r = run_command("exit 3", {});
  EXPECT_TRUE(r.started) << r.why;
  EXPECT_EQ(3, r.exit_code);
  EXPECT_FALSE(r.timed_out);
}

// A plotter that is not there is not started, whether named by a path (korvel looks) or by a
// bare name (cmd.exe finds no such program); an empty line starts nothing.
TEST(WindowsPlotter, APlotterThatIsNotThereIsNotStarted) {
  struct Case {
    const char* line;
    PlotterOptions options;
    const char* why;
  };
  const Case cases[] = {
      {".\\gnuplot\\GNUPLOT.exe ./gnu/korvel_curva_F-t2.gnu",
       {},
       ".\\gnuplot\\GNUPLOT.exe: No such file or directory"},
      {".\\gnuplot\\GNUPLOT.exe ./gnu/korvel_curva_F-t2.gnu",
       {"C:\\nao ha\\gnuplot.exe", 300},
       "C:\\nao ha\\gnuplot.exe: No such file or directory"},
      {".\\gnuplot\\GNUPLOT.exe ./gnu/korvel_curva_F-t2.gnu",
       {"nenhum-plotter-korvel", 300},
       "nenhum-plotter-korvel: No such file or directory"},
      {"   ", {}, "linha de comando vazia"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ProcessResult r = run_command(c.line, c.options);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(c.why, r.why);
  }
}

// The loop never ends by itself; a generous limit, not a measure of speed.
TEST(WindowsPlotter, ALineThatOutlivesItsTimeLimitIsEnded) {
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult r = run_command("for /l %i in (0,0,1) do @rem", {"", 1.0});
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r.started) << r.why;
  EXPECT_TRUE(r.timed_out);
  EXPECT_LT(spent.count(), 60.0);
}

}  // namespace

}  // namespace korvel

#endif
