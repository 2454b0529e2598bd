// The filling of zero runs and the rounds of the automatic definition on 1,000,000 samples.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "analysis/automatic_definition.h"
#include "analysis/fill_gaps.h"
#include "core/run.h"

namespace korvel {

namespace {

constexpr int kSamples = 1000000;

// 100 N everywhere but 9000 gaps of two zero samples spread over the record.
Series gapped_thrust() {
  Series F(kSamples);
  for (int i = 1; i <= kSamples; ++i) F(i) = 100.0 + (i % 7);
  constexpr int kGaps = 9000;
  constexpr int kStep = kSamples / (kGaps + 1);
  for (int k = 1; k <= kGaps; ++k) F(k * kStep) = F(k * kStep + 1) = 0.0;
  return F;
}

void BM_FillGaps(benchmark::State& state) {
  const Series original = gapped_thrust();
  for (auto _ : state) {
    state.PauseTiming();
    Series F = original;
    state.ResumeTiming();
    fill_gaps(F, 1, kSamples);
    benchmark::DoNotOptimize(F.data());
  }
}
BENCHMARK(BM_FillGaps)->Unit(benchmark::kMillisecond);

// A burn of 1,000,000 samples at 10 kHz that tails off slowly, so that the cut-off is halved
// round after round; the number of rounds is reported.
void BM_AutomaticDefinition(benchmark::State& state) {
  Run run;
  run.in.w = 10000;
  run.in.tolIt = 1e-4;
  run.in.tqmin = 0.1;
  run.in.Fzero = 0.5;
  run.rec.nc = kSamples;
  run.rec.dt = 1.0 / run.in.w;
  run.s.t = Series(kSamples);
  run.s.F = Series(kSamples);
  for (int i = 1; i <= kSamples; ++i) {
    run.s.t(i) = (i - 1) * run.rec.dt;
    const double x = static_cast<double>(i) / kSamples;
    run.s.F(i) = i < 1000 ? 0.0 : 1000.0 * (1 - x) * (1 - x) * (1 - x) * (1 - x) + 0.6;
  }
  int rounds = 0;
  for (auto _ : state) {
    run.win.i_ti = run.win.i_tf = 1;
    Output log = Output::memory();
    Output screen = Output::memory();
    std::istringstream keyboard;
    Console console{screen, keyboard};
    automatic_definition(run, log, console);
    const std::string& table = screen.contents();
    // One record per round after the message and the heading.
    rounds = static_cast<int>(std::count(table.begin(), table.end(), '\n')) - 2;
  }
  state.counters["rounds"] = rounds;
}
BENCHMARK(BM_AutomaticDefinition)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace korvel
