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
