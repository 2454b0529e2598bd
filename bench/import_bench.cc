// korvel importar on a stand file of 1,000,000 rows and four columns (time in s, force in N,
// pressure in bar, a temperature): reading, the fixed rate, the tare and the record written.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "importer/importer.h"

namespace korvel {

namespace {

constexpr int kRows = 1000000;

// A folder with bancada.csv, made once: 10 kHz, a quiet second, a burn, a quiet end.
const std::filesystem::path& stand_folder() {
  static const std::filesystem::path folder = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("korvel_bench_import_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::FILE* f = std::fopen((dir / "bancada.csv").c_str(), "wb");
    std::fprintf(f, "time (s),force (N),pressure (bar),temperature (C)\n");
    for (int i = 0; i < kRows; ++i) {
      const double F = (i < 100000 || i > 900000) ? 0.0 : 500 + 20 * std::sin(i * 0.001);
      std::fprintf(f, "%.4f,%.6f,%.5f,%.2f\n", i / 10000.0, F + 0.3 * std::sin(i * 7.1),
                   1.01325 + F / 100, 25.0);
    }
    std::fclose(f);
    return dir;
  }();
  return folder;
}

void BM_ImportMillionRowCsv(benchmark::State& state) {
  ImportOptions o;
  o.file = (stand_folder() / "bancada.csv").string();
  o.folder = (stand_folder() / "caso").string();
  o.replace = true;
  o.M = 1.0;
  o.Dg = 0.02;
  for (auto _ : state) benchmark::DoNotOptimize(import_stand_file(o));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportMillionRowCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace korvel
