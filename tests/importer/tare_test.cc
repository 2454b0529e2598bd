#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "importer/conditioning.h"

namespace korvel {
namespace {

constexpr int32_t w = 1000;  // Hz

// Gaussian noise of standard deviation sd, the same on every machine (a linear congruential
// generator and Box-Muller).
class Noise {
 public:
  explicit Noise(double sd) : sd_(sd) {}
  double next() {
    const double u1 = (static_cast<double>(step() >> 11) + 1) / 9007199254740993.0;
    const double u2 = static_cast<double>(step() >> 11) / 9007199254740992.0;
    return sd_ * std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }

 private:
  uint64_t step() { return state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL; }
  double sd_;
  uint64_t state_ = 12345;
};

// 1 s of baseline at `offset`, a burn of 300 N (rise 1.00-1.02 s, fall 1.95-2.00 s), 1 s of quiet
// after it; at 1 kHz.
std::vector<double> record(double offset, double noise_sd = 0) {
  Noise noise(noise_sd);
  std::vector<double> F;
  for (int k = 0; k < 3000; ++k) {
    const double t = k / 1000.0;
    double burn = 0;
    if (t > 1.0 && t < 1.02)
      burn = 300 * (t - 1.0) / 0.02;
    else if (t >= 1.02 && t <= 1.95)
      burn = 300;
    else if (t > 1.95 && t < 2.0)
      burn = 300 * (2.0 - t) / 0.05;
    F.push_back(offset + burn + noise.next());
  }
  return F;
}

// The offset is found in the baseline whatever stands in it: its level is that of the quiet
// samples (their mean), and the few samples far off it are told, not averaged.
TEST(RobustTare, SpikesAndDropoutsNeitherHideTheBaselineNorMoveItsLevel) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> set;  // samples replaced: (index, force)
    std::vector<long> spikes;                 // samples told as spikes
  };
  // clang-format off
  const Case cases[] = {
      {"clean", {}, {}},
      {"one sample of -2000 N", {{500, -2000}}, {500}},
      {"one sample of -2000 N just before the rise", {{899, -2000}}, {899}},
      {"a dropout of two samples to 0", {{300, 0}, {301, 0}}, {300, 301}},
      {"spikes above the burn's half", {{200, 250}, {400, 260}, {600, 240}}, {200, 400, 600}},
      {"a spike taller than the burn", {{700, 900}}, {700}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> F = record(10);
    for (const auto& [k, v] : c.set) F[static_cast<std::size_t>(k)] = v;
    const Tare tare = tare_record(F, w, true, false);
    ASSERT_TRUE(tare.baseline);
    EXPECT_EQ(BaselineFault::none, tare.fault);
    EXPECT_EQ(10, tare.offset);  // the mean of samples that are all 10 N
    EXPECT_EQ(0, tare.sd);
    EXPECT_EQ(c.spikes, tare.spikes);
    // The baseline ends a tenth before the burn's first sample above 1 % of the peak (t = 1.001
    // s), so the rise stays out of it.
    EXPECT_EQ(900, tare.end);
    EXPECT_EQ(0, F[100]);
    EXPECT_EQ(300, F[1500]);
  }
}

// Noise of two percent of the peak, what a small HX711 stand gives, hides neither the baseline
// nor its level: the tare is the true offset within four standard errors of the mean.
TEST(RobustTare, ANoisyBaselineIsStillSeen) {
  for (const double share : {0.005, 0.02, 0.04}) {
    SCOPED_TRACE(share);
    const double sd = share * 300;
    std::vector<double> F = record(-80, sd);
    const Tare tare = tare_record(F, w, true, false);
    ASSERT_TRUE(tare.baseline);
    EXPECT_NEAR(-80, tare.offset, 4 * sd / std::sqrt(static_cast<double>(tare.end)));
    EXPECT_NEAR(sd, tare.sd, 0.1 * sd);
    EXPECT_GT(tare.end, 700);
    EXPECT_LT(tare.end, 1000);  // before the burn
  }
}

// With nothing quiet to tare, the record keeps its zero and says why.
TEST(RobustTare, NoBaselineSaysWhy) {
  struct Case {
    const char* what;
    std::vector<double> F;
    BaselineFault fault;
  };
  std::vector<double> drift = record(0), late = record(0);
  for (int k = 0; k < 1000; ++k) drift[static_cast<std::size_t>(k)] += 0.05 * k;  // 50 N in 1 s
  std::vector<double> burning(late.begin() + 1005, late.end());
  std::vector<double> flat = record(0, 0.3);
  flat.resize(900);
  std::vector<double> inverted = record(5, 0.3);
  for (double& x : inverted) x = 10 - x;
  // clang-format off
  const Case cases[] = {
      {"a drift of 50 N before the burn", drift, BaselineFault::not_quiet},
      {"a record that starts in the burn", burning, BaselineFault::no_burn},
      {"noise alone", flat, BaselineFault::no_burn},
      {"a cell wired backwards", inverted, BaselineFault::no_burn},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> F = c.F;
    const Tare tare = tare_record(F, w, true, false);
    EXPECT_FALSE(tare.baseline);
    EXPECT_EQ(c.fault, tare.fault);
    EXPECT_EQ(c.F, F);                                          // the zero of the file kept
    std::vector<double> start(c.F.begin(), c.F.begin() + 100);  // its first tenth of a second
    std::sort(start.begin(), start.end());
    EXPECT_EQ(0.5 * (start[49] + start[50]), tare.start_level);
  }
}

// A level that steps up before the burn: the zero is the one just before it, and the earlier
// level is told.
TEST(RobustTare, AStepBeforeTheBurnTaresTheLevelAtIgnition) {
  for (const double noise : {0.0, 0.5}) {
    SCOPED_TRACE(noise);
    std::vector<double> F = record(0, noise);
    for (int k = 500; k < 1000; ++k) F[static_cast<std::size_t>(k)] += 20;
    const Tare tare = tare_record(F, w, true, false);
    ASSERT_TRUE(tare.baseline);
    EXPECT_TRUE(tare.stepped);
    EXPECT_NEAR(0, tare.level_before, 0.1);
    EXPECT_NEAR(20, tare.offset, 0.1);
    EXPECT_GE(tare.begin, 500);
    EXPECT_LT(tare.end, 1000);
    EXPECT_NEAR(280, F[1500], 1.5);
  }
}

// After the burn the same rule: a spike in the quiet stretch does not move the drift removed.
TEST(RobustTare, TheDriftIgnoresASpikeAfterTheBurn) {
  for (const bool spike : {false, true}) {
    SCOPED_TRACE(spike);
    std::vector<double> F = record(0);
    for (std::size_t k = 0; k < F.size(); ++k) F[k] += 3.0 * static_cast<double>(k) / w;  // 3 N/s
    if (spike) F[2800] = -500;
    const Tare tare = tare_record(F, w, true, true);
    ASSERT_TRUE(tare.drift_removed);
    // A spike of -500 N in 500 samples would move their mean by 1 N, the drift by 0.7 N/s.
    EXPECT_NEAR(3, tare.drift, 1e-3);
    EXPECT_NEAR(0, F[2500], 1e-3);
  }
}

}  // namespace
}  // namespace korvel
