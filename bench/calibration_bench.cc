// korvel calibra's fit on 1,000,000 logged points read loading and unloading, each load its
// own: the hysteresis of every load read both ways is found in one pass over the points.

#include <benchmark/benchmark.h>

#include <cmath>

#include "calibration/calibration_fit.h"

namespace korvel {

namespace {

constexpr int kPoints = 1000000;

const CalibrationPoints& logged_points() {
  static const CalibrationPoints points = [] {
    CalibrationPoints p;
    for (int i = 0; i < kPoints; ++i) {
      const double load = 0.001 * (i < kPoints / 2 ? i : kPoints - i);  // up, then down
      p.x.push_back(1000 + 100 * load + 0.01 * std::sin(i * 7.1));
      p.y.push_back(load);
      p.mark.push_back(i < kPoints / 2 ? 1 : -1);
      p.line.push_back(i + 2);
    }
    p.load_unit = "N";
    return p;
  }();
  return points;
}

void BM_CalibrateMillionMarkedPoints(benchmark::State& state) {
  const CalibrationPoints& p = logged_points();
  for (auto _ : state) benchmark::DoNotOptimize(fit_calibration(p, 0, "pontos.csv"));
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CalibrateMillionMarkedPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace korvel
