// Whole runs of the demo with the pressure solved on two threads (KORVEL_ESPECULACAO=1) against
// the same runs on one (KORVEL_ESPECULACAO=0): the exit status, the console and every file of
// resultados/ the same, also when the solve stops with ERRO 01 inside the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

struct Outcome {
  RunResult run;
  std::map<std::string, std::string> results;  // name: bytes
};

Outcome run_demo(const std::function<void(const DemoFolder&)>& change, const char* setting) {
  DemoFolder demo;
  change(demo);
  Outcome out;
  out.run = run_korvel_in(
      demo.root(), "",
      std::string("export SOURCE_DATE_EPOCH=1700000000 KORVEL_ESPECULACAO=") + setting + "; ");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(demo.at("resultados"))) {
    if (!entry.is_regular_file()) continue;  // the submission's folder: its files by their paths
    out.results[entry.path().lexically_relative(demo.at("resultados")).generic_string()] =
        file_bytes(entry.path());
  }
  return out;
}

TEST(TwoThreadRun, TwoThreadsWriteTheBytesOfOne) {
  struct Case {
    const char* what;
    std::function<void(const DemoFolder&)> change;
    int status;
  };
  const Case cases[] = {
      {"the demo", [](const DemoFolder&) {}, 0},
      {"a heavy nozzle",
       [](const DemoFolder& d) {
         d.replace_line("entrada/param.txt", 1, "1.0E-8");
         d.replace_line("entrada/demo_caso.txt", 11, "0.015");
         d.replace_line("entrada/demo_caso.txt", 14, "0.030");
       },
       0},
      {"ERRO 01 at the first sample that needs a fourth trial",
       [](const DemoFolder& d) { d.replace_line("entrada/param.txt", 3, "3"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome one = run_demo(c.change, "0");
    const Outcome two = run_demo(c.change, "1");
    EXPECT_EQ(c.status, one.run.status) << one.run.err;
    EXPECT_EQ(one.run.status, two.run.status);
    EXPECT_EQ(one.run.out, two.run.out);
    EXPECT_EQ(one.run.err, two.run.err);
    ASSERT_EQ(one.results.size(), two.results.size());
    for (const auto& [name, bytes] : one.results) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(two.results.count(name) == 1 && two.results.at(name) == bytes);
    }
  }
}

}  // namespace

}  // namespace korvel
