#pragma once
// A run with a given thrust series, as the record reader leaves it, and memory outputs for the
// log and the console.

#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/output.h"
#include "core/run.h"
#include "support/run_builder.h"

namespace korvel {

struct WindowBench {
  WindowBench(const std::vector<double>& forces, int32_t w)
      : run(RunBuilder().record(1.0 / static_cast<double>(w), forces).build()) {
    run.in.w = w;
    run.in.Fzero = 0.5;
    run.in.tolIt = 0.01;
    run.in.tqmin = 0.05;
    run.in.M = 0.1;
    run.in.nmax = 100000;
  }
  std::vector<double> F() const {
    std::vector<double> v;
    for (int32_t i = 1; i <= run.rec.nc; ++i) v.push_back(run.s.F(i));
    return v;
  }

  korvel::Run run;
  Output log = Output::memory();
  Output screen = Output::memory();
  std::istringstream keyboard;
  Console console{screen, keyboard};
};

}  // namespace korvel
