// Counting and reading a load-cell record of 1,000,000 lines.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "core/read_file.h"
#include "input/load_cell.h"
#include "text/list_input.h"

namespace korvel {

namespace {

constexpr int kLines = 1000000;

// A folder with ./entrada/registro.txt of kLines samples "t F" at 1000 Hz, made once.
const std::filesystem::path& record_folder() {
  static const std::filesystem::path folder = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("korvel_bench_record_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "entrada");
    std::FILE* f = std::fopen((dir / "entrada" / "registro.txt").c_str(), "wb");
    for (int i = 0; i < kLines; ++i) {
      std::fprintf(f, "%.4f\t%.6f\r\n", i * 0.001, 100.0 + (i % 977) * 0.123456);
    }
    std::fclose(f);
    return dir;
  }();
  return folder;
}

Run record_run() {
  Run run;
  run.in.original = "registro.txt";
  run.in.nmax = kLines + 1;
  run.in.w = 1000;
  run.in.Fzero = 0.5;
  run.in.ti = 0.2;
  run.in.tf = 900.0;
  return run;
}

std::string record_path() { return (record_folder() / "entrada" / "registro.txt").string(); }

// Count: the whole file read in blocks, its lines counted.
void BM_CountRecord(benchmark::State& state) {
  const std::string path = record_path();
  for (auto _ : state) {
    benchmark::DoNotOptimize(count_lines(read_file(path), kLines + 1));
  }
}
BENCHMARK(BM_CountRecord)->Unit(benchmark::kMillisecond);

// Count and parse: the file read once, its lines counted and the two numbers of every line read
// list-directed, as the phase does it without its listing.
void BM_CountAndParse(benchmark::State& state) {
  const std::string path = record_path();
  for (auto _ : state) {
    std::string bytes = read_file(path);
    const int32_t nc = count_lines(bytes, kLines + 1);
    ListReader file(path, std::move(bytes));
    double v[2];
    double sum = 0;
    for (int i = 0; i < nc; ++i) {
      file.read_reals(v, 2);
      sum += v[1];
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CountAndParse)->Unit(benchmark::kMillisecond);

// The three operations of the phase as the run calls them, the listing of every sample in the
// run log (kept in memory) included.
void BM_CountCreateRead(benchmark::State& state) {
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(record_folder());
  for (auto _ : state) {
    Run run = record_run();
    Output log = Output::memory();
    Output screen = Output::memory();
    std::istringstream keyboard;
    Console console{screen, keyboard};
    count_record(run, log, console);
    create_series(run, log);
    read_record(run, log);
    benchmark::DoNotOptimize(run.s.F(kLines));
  }
  std::filesystem::current_path(here);
}
BENCHMARK(BM_CountCreateRead)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace korvel
