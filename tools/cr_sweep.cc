// Sweeps cr_pow and cr_log10 over random arguments against MPFR and counts the results that differ.
//
//     build/release/tests/korvel_cr_sweep [COUNT [THREADS [SEED [plain|fused]]]]
//
// COUNT arguments in all (100,000,000 by default), in five families: pow over the nozzle
// relations' range (x in 0.5..10.5, y in 5..35 and -35..35), pow with the exponents the model
// forms from a ratio of specific heats in 1.1..1.7, log10 of pressures 1e3..1e8 Pa, and pow and
// log10 over the whole positive double range (y of any sign, |y| in 2^-70..2^12). plain or fused
// sweeps that build of the fast path (fused only where the processor has FMA) instead of the one
// cr_pow and cr_log10 choose. Prints each
// family's count and mismatches, the first mismatches themselves, and exits with 1 if there was
// any.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "numeric/correctly_rounded.h"
#include "numeric/mpfr_reference.h"

namespace {

namespace reference = korvel::reference;

double (*pow_under_test)(double, double) = korvel::cr_pow;
double (*log10_under_test)(double) = korvel::cr_log10;

constexpr int kFamilies = 5;
const char* const kNames[kFamilies] = {
    "pow, x 0.5..10.5, y 5..35 and -35..35", "pow, x 0.5..10.5, exponents of Gamma 1.1..1.7",
    "log10, P 1e3..1e8", "pow, whole range", "log10, whole range"};
const int kShare[kFamilies] = {40, 20, 15, 15, 10};  // percent of the arguments

std::atomic<int64_t> counts[kFamilies];
std::atomic<int64_t> mismatches[kFamilies];
std::mutex print_lock;

double any_positive(std::mt19937_64& g) {
  uint64_t b = g() >> 1;
  while (b >= 0x7FF0000000000000) b = g() >> 1;
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

void report(const char* f, double x, double y, double want, double got) {
  const std::lock_guard<std::mutex> hold(print_lock);
  std::printf("MISMATCH %s(%a, %a) = %a, MPFR %a\n", f, x, y, got, want);
}

void sweep(int64_t n, uint64_t seed) {
  reference::use_double_range();
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> X(0.5, 10.5), Y(5, 35), Ys(-35, 35), G(1.1, 1.7);
  std::uniform_real_distribution<double> lnP(std::log(1e3), std::log(1e8)), s(-1, 1);
  std::uniform_int_distribution<int> e(-70, 12), pick(0, 99);
  for (int64_t i = 0; i < n; ++i) {
    int p = pick(g), f = 0;
    while (p >= kShare[f]) p -= kShare[f++];
    double x = 0, y = 0, want, got;
    switch (f) {
      case 0:
        x = X(g);
        y = (i % 2 == 0) ? Y(g) : Ys(g);
        break;
      case 1: {
        x = X(g);
        const double Gamma = G(g);
        const double ys[] = {1 / Gamma, (Gamma - 1) / Gamma, Gamma / (1 - Gamma),
                             (Gamma + 1) / (2 * (Gamma - 1)), (1 + Gamma) / (Gamma - 1)};
        y = ys[i % 5];
        break;
      }
      case 2:
        x = (i % 2 == 0) ? std::exp(lnP(g))
                         : 1e3 + (1e8 - 1e3) * std::ldexp(double(g() >> 11), -53);
        break;
      case 3:
        x = any_positive(g);
        y = std::ldexp(s(g), e(g));
        break;
      default:
        x = any_positive(g);
        break;
    }
    if (f == 2 || f == 4) {
      want = reference::log10(x);
      got = log10_under_test(x);
    } else {
      want = reference::pow(x, y);
      got = pow_under_test(x, y);
    }
    ++counts[f];
    if (!reference::same_double(want, got)) {
      if (++mismatches[f] <= 10) report(f == 2 || f == 4 ? "log10" : "pow", x, y, want, got);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t n = argc > 1 ? std::atoll(argv[1]) : 100000000;
  const int threads = argc > 2 ? std::atoi(argv[2]) : 6;
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20261231;
  const char* build = argc > 4 ? argv[4] : "chosen";
  if (std::strcmp(build, "plain") == 0) {
    pow_under_test = korvel::cr_paths::pow_plain;
    log10_under_test = korvel::cr_paths::log10_plain;
  } else if (std::strcmp(build, "fused") == 0) {
    if (!korvel::cr_paths::fused_available()) {
      std::printf("this processor has no FMA: no fused build to sweep\n");
      return 2;
    }
    pow_under_test = korvel::cr_paths::pow_fused;
    log10_under_test = korvel::cr_paths::log10_fused;
  } else if (std::strcmp(build, "chosen") != 0) {
    std::printf("the build to sweep is plain or fused, not %s\n", build);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    const int64_t share = n / threads + (t < n % threads ? 1 : 0);
    pool.emplace_back(sweep, share, seed + 7919 * static_cast<uint64_t>(t));
  }
  for (std::thread& t : pool) t.join();
  int64_t total = 0, bad = 0;
  for (int f = 0; f < kFamilies; ++f) {
    std::printf("%-48s %12lld arguments %6lld mismatches\n", kNames[f],
                static_cast<long long>(counts[f].load()),
                static_cast<long long>(mismatches[f].load()));
    total += counts[f];
    bad += mismatches[f];
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld arguments, %lld mismatches against MPFR (%.0f s, %d threads, %s build)\n",
              static_cast<long long>(total), static_cast<long long>(bad), s, threads,
              pow_under_test == korvel::cr_paths::pow_plain ||
                      (pow_under_test == korvel::cr_pow && !korvel::cr_paths::fused_available())
                  ? "plain"
                  : "fused");
  return bad == 0 ? 0 : 1;
}
