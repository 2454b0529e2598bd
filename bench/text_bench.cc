// Cost of the text layer: rows of the time-series table layout and list-directed reading.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "text/layout.h"
#include "text/list_input.h"

namespace korvel {

namespace {

void BM_WriteTableRow(benchmark::State& state) {
  // Static, so the notation is parsed once and not timed. Seventeen values give 12 + 16 * 15 = 252
  // characters before the line end.
  static const Layout row("(F12.7,50(1P,E15.6))");
  Output out = Output::file("/dev/null");
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> u(-1e4, 1e4);
  double v[17];
  for (double& x : v) x = u(rng);
  for (auto _ : state) {
    write_record(out, row,
                 {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                  v[13], v[14], v[15], v[16]});
    // Changes the first field from row to row, so the same number is not formatted each time.
    v[0] += 1e-3;
  }
  state.SetItemsProcessed(state.iterations() * 17);  // values formatted
}
BENCHMARK(BM_WriteTableRow);

void BM_ReadRecordPairs(benchmark::State& state) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) {
    // to_string writes six decimals, so the second line is "0.001000,100.370000".
    bytes += std::to_string(i * 0.001) + "," + std::to_string(100.0 + (i % 977) * 0.37) + "\n";
  }
  for (auto _ : state) {
    // Reading consumes the text, so every pass needs a new reader, and its construction is part of
    // the measured time.
    ListReader r("bench", bytes);
    double pair[2];
    for (int i = 0; i < 100000; ++i) r.read_reals(pair, 2);
    benchmark::DoNotOptimize(pair[1]);
  }
  state.SetItemsProcessed(state.iterations() * 200000);  // values read
}
BENCHMARK(BM_ReadRecordPairs);

}  // namespace

}  // namespace korvel
