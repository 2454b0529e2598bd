// The impulse listing and the certification figures prepared beside the solve: a run that stops
// in the solve still leaves the listing of its window, whole, as a complete run writes it.

#include <gtest/gtest.h>

#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

TEST(ReportsAhead, ARunThatStopsInTheSolveHasItsImpulseListing) {
  const DemoFolder complete;
  ASSERT_EQ(0, run_korvel_in(complete.root()).status);
  const DemoFolder stopped;
  stopped.replace_line("entrada/param.txt", 3, "3");  // ERRO 01 after the first samples
  const RunResult r = run_korvel_in(stopped.root());
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("ERRO 01")) << r.out;
  EXPECT_EQ(complete.read("resultados/demo_saida_C.txt"),
            stopped.read("resultados/demo_saida_C.txt"));
  EXPECT_FALSE(stopped.exists("resultados/demo_certificacao.txt"));
  EXPECT_FALSE(stopped.exists("resultados/demo.eng"));
}

}  // namespace

}  // namespace korvel
