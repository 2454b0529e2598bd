// The design tool's motor simulated and fitted: a simulation of 10,000 steps (the target: under
// 20 ms), and the fit of a design to a firing of 200 Hz (the target: under 2 s).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "design/design_fit.h"
#include "numeric/correctly_rounded.h"
#include "simulation/motor_simulation.h"

namespace korvel {
namespace {

// Four BATES segments of the design tool's 152 mm motor, with erosion of the throat (each step
// solves the exit's Mach number anew) or without.
MotorDesign four_segments(bool erosion) {
  MotorDesign d;
  for (int i = 0; i < 4; ++i) {
    DesignGrain g;
    g.diameter = 0.12735585471170943;
    g.core = 0.04368808737617476;
    g.length = 0.20955041910083821;
    d.grains.push_back(g);
  }
  d.nozzle.throat = 0.02921005842011684;
  d.nozzle.exit = 0.10160020320040641;
  d.nozzle.efficiency = 0.9;
  d.nozzle.throat_length = 0.012700025400050802;
  d.nozzle.erosion = erosion ? 4.8e-11 : 0;
  d.propellant.density = 1650;
  d.propellant.tabs.push_back({0, 6895000, 1.467e-05, 0.382, 1.25, 3500, 23.67});
  d.config.timestep = 7.89 / 10000;  // 10,000 steps
  return d;
}

void BM_DesignSimulation(benchmark::State& state) {
  const MotorDesign d = four_segments(state.range(0) != 0);
  std::size_t steps = 0;
  for (auto _ : state) {
    const DesignSimulation s = simulate_design(d);
    steps = s.t.size();
    benchmark::DoNotOptimize(s.It);
  }
  state.counters["passos"] = static_cast<double>(steps);
}
BENCHMARK(BM_DesignSimulation)->ArgName("erosao")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DesignFit(benchmark::State& state) {
  MotorDesign design = four_segments(false);
  design.config.timestep = 0.03;
  MotorDesign truth = design;
  PropellantTab& t = truth.propellant.tabs[0];
  const double rate = 1.1 * t.a * cr_pow(5e6, t.n);
  t.n = 0.40;
  t.a = rate / cr_pow(5e6, t.n);
  t.T *= 0.93 * 0.93;
  truth.config.timestep = 0.001;
  const DesignSimulation s = simulate_design(truth);
  MeasuredFiring m;
  for (int i = 0;; ++i) {
    const double x = i * 0.005 - 0.5;
    if (x > s.tq + 0.5) break;
    double F = 0, P = 101325;
    if (x >= 0 && x <= s.tq) {
      const std::size_t k = std::min(static_cast<std::size_t>(x / 0.001), s.t.size() - 2);
      F = s.F[k];
      P = s.P[k];
    }
    m.t.push_back(i * 0.005);
    m.F.push_back(F);
    m.P.push_back(P);
    m.Fmax = std::max(m.Fmax, F);
    m.Pmax = std::max(m.Pmax, P);
  }
  m.t_start = 0.5;
  m.t_end = 0.5 + s.tq;
  for (auto _ : state) {
    const DesignFit f = fit_design(design, m, false);
    benchmark::DoNotOptimize(f.eta_cstar);
  }
}
BENCHMARK(BM_DesignFit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
