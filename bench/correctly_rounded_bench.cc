// Speed of cr_pow and cr_log10 against the C library's pow and log10 on the model's arguments:
// latency (each call's argument waits for the previous result) and throughput (independent
// calls). Arguments: x in 0.5..10.5 with y in 5..35 (the nozzle relations), y = (Gamma-1)/Gamma
// for Gamma in 1.1..1.7, and log10 of pressures 1e3..1e8 Pa.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numeric/correctly_rounded.h"

namespace korvel {

namespace {

constexpr size_t kArguments = 4096;

struct Arguments {
  std::vector<double> x, y;
};

// family 0: x 0.5..10.5, y 5..35; 1: x 0.5..10.5, y = (Gamma-1)/Gamma; 2: P 1e3..1e8 in x.
Arguments arguments(int family) {
  std::mt19937_64 g(static_cast<uint64_t>(42 + family));
  std::uniform_real_distribution<double> X(0.5, 10.5), Y(5, 35), G(1.1, 1.7);
  std::uniform_real_distribution<double> lnP(std::log(1e3), std::log(1e8));
  Arguments a;
  for (size_t i = 0; i < kArguments; ++i) {
    if (family == 2) {
      a.x.push_back(std::exp(lnP(g)));
      a.y.push_back(0);
      continue;
    }
    a.x.push_back(X(g));
    const double Gamma = G(g);
    a.y.push_back(family == 0 ? Y(g) : (Gamma - 1) / Gamma);
  }
  return a;
}

double c_pow(double x, double y) { return std::pow(x, y); }
double c_log10(double x, double) { return std::log10(x); }
double our_log10(double x, double) { return cr_log10(x); }
double plain_log10(double x, double) { return cr_paths::log10_plain(x); }

// Each argument depends on the previous result through a term that is zero (the result is
// finite), so the calls form a chain.
template <double (*f)(double, double)>
void latency(benchmark::State& state) {
  const Arguments a = arguments(static_cast<int>(state.range(0)));
  double r = 0;
  size_t i = 0;
  for (auto _ : state) {
    r = f(a.x[i] + r * 0.0, a.y[i]);
    i = (i + 1) % kArguments;
  }
  benchmark::DoNotOptimize(r);
  state.SetItemsProcessed(state.iterations());
}

template <double (*f)(double, double)>
void throughput(benchmark::State& state) {
  const Arguments a = arguments(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double sum = 0;
    for (size_t i = 0; i < kArguments; ++i) sum += f(a.x[i], a.y[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kArguments));
}

}  // namespace

BENCHMARK(latency<cr_pow>)->Name("PowLatency/cr_pow")->ArgName("family")->Arg(0)->Arg(1);
BENCHMARK(latency<c_pow>)->Name("PowLatency/std_pow")->ArgName("family")->Arg(0)->Arg(1);
BENCHMARK(throughput<cr_pow>)->Name("PowThroughput/cr_pow")->ArgName("family")->Arg(0)->Arg(1);
BENCHMARK(throughput<c_pow>)->Name("PowThroughput/std_pow")->ArgName("family")->Arg(0)->Arg(1);
// The build without fused multiply-add, which processors without FMA take.
BENCHMARK(latency<cr_paths::pow_plain>)->Name("PowLatency/plain")->ArgName("family")->Arg(0);
BENCHMARK(throughput<cr_paths::pow_plain>)->Name("PowThroughput/plain")->ArgName("family")->Arg(0);
BENCHMARK(latency<our_log10>)->Name("Log10Latency/cr_log10")->ArgName("family")->Arg(2);
BENCHMARK(latency<c_log10>)->Name("Log10Latency/std_log10")->ArgName("family")->Arg(2);
BENCHMARK(throughput<our_log10>)->Name("Log10Throughput/cr_log10")->ArgName("family")->Arg(2);
BENCHMARK(throughput<c_log10>)->Name("Log10Throughput/std_log10")->ArgName("family")->Arg(2);
BENCHMARK(latency<plain_log10>)->Name("Log10Latency/plain")->ArgName("family")->Arg(2);
BENCHMARK(throughput<plain_log10>)->Name("Log10Throughput/plain")->ArgName("family")->Arg(2);

}  // namespace korvel
