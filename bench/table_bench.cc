// Speed of the time-series table: the rows of a 1,000,000-sample burn, formatted only (written
// to /dev/null) and as the whole file in a working folder.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/fp_mode.h"
#include "reports/time_series_table.h"

namespace korvel {

namespace {

constexpr int32_t kSamples = 1000000;

// A burn at 10 kHz with smooth reconstructed series: P0 between 10 and 50 bar, mostly choked.
Run long_burn() {
  Run run;
  run.in.propellant = 0;
  run.in.pa = 101325;
  run.in.Dg = 0.010;
  run.in.caso = "bench";
  run.in.titulo = "tabela de um milhao de amostras";
  run.rec.nc = kSamples;
  run.rec.dt = 1e-4;
  run.win.i_ti = 1;
  run.win.i_tf = kSamples;
  run.ch.Ag = 0.7853981633974483 * run.in.Dg * run.in.Dg;
  for (Series* s : {&run.s.t, &run.s.F, &run.s.fm, &run.s.P0, &run.s.c_inst, &run.s.FP, &run.s.FQML,
                    &run.s.rq}) {
    *s = Series(kSamples);
  }
  for (int32_t i = 1; i <= kSamples; ++i) {
    const double t = (i - 1) * 1e-4;
    const double wave = std::sin(t * 2.0);
    run.s.t(i) = t;
    run.s.F(i) = 80.0 + 40.0 * wave;
    run.s.P0(i) = 3.0e6 + 2.0e6 * wave;
    run.s.fm(i) = 0.05 + 0.02 * wave;
    run.s.FQML(i) = 0.9 * run.s.F(i);
    run.s.FP(i) = 0.1 * run.s.F(i);
    run.s.c_inst(i) = run.s.F(i) / run.s.fm(i);
  }
  return run;
}

const Run& burn() {
  static const Run run = long_burn();
  return run;
}

void BM_TableRows(benchmark::State& state) {
  set_flush_to_zero();
  const Run& run = burn();
  for (auto _ : state) {
    Output out = Output::file("/dev/null");
    write_table_rows(out, run);
    out.close();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
  state.SetBytesProcessed(state.iterations() * kSamples * 254);
}
BENCHMARK(BM_TableRows)->Unit(benchmark::kMillisecond);

// The whole phase, file included, in a fresh working folder with resultados/.
void BM_TimeSeriesTableFile(benchmark::State& state) {
  set_flush_to_zero();
  namespace fs = std::filesystem;
  std::string templ = (fs::temp_directory_path() / "korvel_bench_XXXXXX").string();
  const fs::path root = ::mkdtemp(templ.data());
  fs::create_directory(root / "resultados");
  const fs::path back = fs::current_path();
  fs::current_path(root);
  Run run = burn();
  for (auto _ : state) {
    Output log = Output::memory();
    write_time_series_table(run, log);
  }
  fs::current_path(back);
  fs::remove_all(root);
  state.SetItemsProcessed(state.iterations() * kSamples);
  state.SetBytesProcessed(state.iterations() * kSamples * 254);
}
BENCHMARK(BM_TimeSeriesTableFile)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace korvel
