// Speed of the chamber model: one thrust-model evaluation per expansion case, and the
// reconstruction of a long burn.

#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

#include "core/fp_mode.h"
#include "model/reconstruction.h"
#include "model/thrust_model.h"

namespace korvel {

namespace {

// Both benchmarks below take these inputs, so their cases differ in expansao alone.
Inputs motor(int32_t expansao) {
  Inputs in;
  in.tol = 1e-6;
  in.relax = 1;
  in.itmax = 100;
  in.dP0 = 1000;
  in.propellant = 0;
  in.expansao = expansao;
  in.pa = 101325;
  in.Dg = 0.010;
  in.De = 0.020;
  in.M = 1.0;
  return in;
}

// Trial pressures spread over 1.1 to 60 bar, mostly choked.
void BM_ThrustModel(benchmark::State& state) {
  set_flush_to_zero();
  const Inputs in = motor(static_cast<int32_t>(state.range(0)));
  const double Ag = 0.7853981633974483 * in.Dg * in.Dg;
  // One state serves every call, so each evaluation starts from what the previous one left in it.
  ThrustState model;
  double P = 1.1e5;
  for (auto _ : state) {
    thrust_model(in, Ag, P, ThrustMode::trial, model);
    benchmark::DoNotOptimize(model.F_calc);
    // Steps of 1% spread the pressures evenly on a logarithmic scale: from 1.1e5 it takes 402
    // steps to reach 6.0e6, that value is still evaluated, and the sweep restarts.
    P = P < 6.0e6 ? P * 1.01 : 1.1e5;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThrustModel)->ArgName("expansao")->Arg(0)->Arg(1)->Arg(2);

// A burn of nc samples at 10 kHz: a smooth thrust curve between 40 and 120 N.
Run long_burn(int32_t expansao, int32_t nc) {
  Run run;
  run.in = motor(expansao);
  run.rec.nc = nc;
  run.rec.dt = 1e-4;
  run.in.ti = 0;
  // The first sample is at t = 0, so the last is at (nc - 1) steps: 99.9999 s for 1,000,000
  // samples.
  run.in.tf = (nc - 1) * 1e-4;
  run.win.i_ti = 1;
  run.win.i_tf = nc;
  // Mean thrust times duration, about 8000 N s for 1,000,000 samples; the sine left out adds at
  // most 40 N s, since its integral is 20 (1 - cos 2t).
  run.imp.It = 80.0 * run.in.tf;
  for (Series* s : {&run.s.t, &run.s.F, &run.s.fm, &run.s.P0, &run.s.c_inst, &run.s.FP, &run.s.FQML,
                    &run.s.rq, &run.s.Ii}) {
    *s = Series(nc);
  }
  for (int32_t i = 1; i <= nc; ++i) {
    run.s.t(i) = (i - 1) * 1e-4;
    run.s.F(i) = 80.0 + 40.0 * std::sin(run.s.t(i) * 2.0);
  }
  return run;
}

void BM_Reconstruction(benchmark::State& state) {
  set_flush_to_zero();
  const int32_t nc = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    // The run is built anew for each pass because the reconstruction writes its results into it;
    // the pause keeps filling a million samples out of the time.
    state.PauseTiming();
    Run run = long_burn(static_cast<int32_t>(state.range(0)), nc);
    Output log = Output::memory();
    Output screen = Output::memory();
    std::istringstream keyboard;
    Console console{screen, keyboard};
    state.ResumeTiming();
    reconstruct_pressure(run, log, console);
    benchmark::DoNotOptimize(run.ch.It_num);
  }
  state.SetItemsProcessed(state.iterations() * nc);
}
BENCHMARK(BM_Reconstruction)
    ->ArgNames({"expansao", "samples"})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Args({2, 1000000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace korvel
