/*
 * Integrates the impulse of a few hand-set samples, writes the listing and compares the file's
 * bytes; integrate_impulse has to run first, since the writer prints what it leaves in the run.
 */
#include "reports/impulse_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/impulse.h"
#include "analysis/window_fixture.h"
#include "support/case_folder.h"

namespace korvel {

namespace {

// One list-directed record of two reals: fixed forms of 15 digits, zero in exponent form.
TEST(ImpulseListing, OneRecordPerWindowSample) {
  CaseFolder folder;
  InFolder here(folder);
  folder.write("resultados/teste_saida_C.txt", std::string(500, 'x'));  // replaced
  WindowBench b({0, 8, 24, 8, 0}, 8);
  b.run.in.caso = "teste";
  b.run.in.ti = 0.25;
  b.run.win.i_ti = 1;
  b.run.win.i_tf = 4;
  integrate_impulse(b.run, b.log);
  write_impulse_listing(b.run);
  // The second column is the trapezoid of the interval that ends at each sample, not a running
  // sum: (0 + 8) / 2 / 8 = 0.5, then (8 + 24) / 2 / 8 = 2 and (24 + 8) / 2 / 8 = 2. The first
  // column is (i - 1) / 8 - ti, hence -0.25 for i = 1.
  EXPECT_EQ(
      " -0.250000000000000       0.000000000000000E+000\r\n"
      " -0.125000000000000       0.500000000000000     \r\n"
      "  0.000000000000000E+000   2.00000000000000     \r\n"
      "  0.125000000000000        2.00000000000000     \r\n",
      folder.read("resultados/teste_saida_C.txt"));
}

TEST(ImpulseListing, EmptyWindowGivesEmptyFile) {
  CaseFolder folder;
  InFolder here(folder);
  folder.write("resultados/teste_saida_C.txt", "old");
  WindowBench b({1, 2, 3}, 8);
  b.run.in.caso = "teste";
  // A start one past the end is how a window with no samples is given.
  b.run.win.i_ti = 3;
  b.run.win.i_tf = 2;
  integrate_impulse(b.run, b.log);
  write_impulse_listing(b.run);
  EXPECT_TRUE(folder.exists("resultados/teste_saida_C.txt"));
  EXPECT_EQ("", folder.read("resultados/teste_saida_C.txt"));
}

}  // namespace

}  // namespace korvel
