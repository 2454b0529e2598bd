// Speed of the equilibrium: one ideal rocket (the chamber's equilibrium, the throat and the exit
// at an area ratio, shifting and frozen) for a potassium-nitrate and an aluminised propellant.
// The target is under 2 ms for one equilibrium with its expansion.

#include <benchmark/benchmark.h>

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

}  // namespace

}  // namespace korvel
