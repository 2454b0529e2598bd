// Speed of the equilibrium: one ideal rocket (the chamber's equilibrium, the throat and the exit
// at an area ratio, shifting and frozen) for a potassium-nitrate and an aluminised propellant.
// The target is under 2 ms for one equilibrium with its expansion, and under 10 ms for the
// efficiencies added to a run (a record of 10,000 samples with its measured pressure).

#include <benchmark/benchmark.h>

#include "thermo/firing_efficiency.h"
#include "thermo/ingredients.h"
#include "thermo/rocket.h"

namespace korvel {

namespace {

std::vector<Reactant> formulation(int which) {
  static const IngredientLibrary library;
  const std::vector<std::string> parts =
      which == 0 ? std::vector<std::string>{"KNO3:65", "sorbitol:35"}
                 : std::vector<std::string>{"AP:68", "Al:18", "HTPB:14"};
  return reactants_of(read_formulation(parts, library));
}

void BM_IdealRocket(benchmark::State& state) {
  const ProductSystem sys(formulation(static_cast<int>(state.range(0))));
  const bool frozen = state.range(1) != 0;
  double sink = 0;
  for (auto _ : state) {
    const RocketResult r = ideal_rocket(sys, 6.894757e6, {false, 10}, frozen);
    sink += r.cstar;
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_IdealRocket)
    ->ArgNames({"propelente", "congelado"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The system of products built from the formulation, with the carried data already read.
void BM_ProductSystem(benchmark::State& state) {
  const std::vector<Reactant> r = formulation(1);
  carried_thermo_data();
  for (auto _ : state) {
    const ProductSystem sys(r);
    benchmark::DoNotOptimize(sys.species.data());
  }
}
BENCHMARK(BM_ProductSystem)->Unit(benchmark::kMicrosecond);

// The efficiencies of a run: the ideal at the mean pressure and the choked action's integral.
void BM_FiringEfficiencies(benchmark::State& state) {
  Run run;
  const int n = 10000;
  run.rec.nc = n;
  run.rec.dt = 1e-3;
  run.pc.present = true;
  run.pc.Pm = Series(n);
  for (int i = 1; i <= n; ++i) run.pc.Pm(i) = i > 500 && i < 9500 ? 5e6 : 101325;
  run.win.i_ti = 500;
  run.win.i_tf = 9500;
  run.in.M = 1;
  run.in.pa = 101325;
  run.in.Dg = 0.01;
  run.in.expansao = 2;
  run.in.De = 0.025;
  run.ch.Ag = 7.853981633974483e-05;
  run.imp.It = 1400;
  run.eff.given = true;
  run.eff.parts = {"KNO3:65", "sorbitol:35"};
  carried_thermo_data();
  for (auto _ : state) {
    run.eff.present = false;
    measure_efficiencies(run);
    benchmark::DoNotOptimize(run.eff.eta_Isp);
  }
}
BENCHMARK(BM_FiringEfficiencies)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace korvel
