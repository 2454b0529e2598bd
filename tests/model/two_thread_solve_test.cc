/*
 * Solves the same thrust windows with the two-thread solver and with the in-order solver and
 * requires the same bits from both. A Window describes the input, window_run turns it into a Run,
 * and solve gives each solver a Run of its own, so nothing one writes can reach the other. The
 * resulting Outcomes meet in expect_same, with the in-order one as the reference. The tests then
 * vary how the solver is driven: random and edge windows, no second thread allowed, a reader
 * following the progress, and a solve cut into stretches. The last test feeds counts to
 * SolveChoice alone and solves nothing.
 */
#include "model/two_thread_solve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/solve_progress.h"
#include "core/worker_threads.h"
#include "model/solve_chain.h"
#include "model/solve_choice.h"
#include "support/run_builder.h"

namespace korvel {

namespace {

// The nozzles of the benchmark cases and the two other expansion cases.
struct Shape {
  const char* name;
  int32_t expansao;
  double Dg, De, tol;
};
// clang-format off
const Shape kShapes[] = {
    {"light",   2, 0.010, 0.033, 1e-6},
    {"heavy",   2, 0.015, 0.030, 1e-8},
    {"throat",  0, 0.010, 0.0,   1e-6},
    {"optimum", 1, 0.012, 0.0,   1e-7},
};
// clang-format on

struct Window {
  std::string name;
  Shape shape;
  std::vector<double> F;  // the window's thrust, samples first.. on
  int32_t first = 1;      // i_ti
  double itmax = 100;
  double tol = 0;  // 0: the shape's
};

// Shifts the window inside the record: first - 1 zero samples go in front of w.F and one behind
// it. With first = 3 and 200 thrust values the record has 203 samples and the window runs from 3
// to 202, both ends included.
korvel::Run window_run(const Window& w) {
  std::vector<double> F(static_cast<std::size_t>(w.first - 1), 0.0);
  F.insert(F.end(), w.F.begin(), w.F.end());
  F.push_back(0.0);  // a sample after the window, never solved
  RunBuilder b;
  b.record(1e-4, F).window(w.first, w.first + static_cast<int32_t>(w.F.size()) - 1);
  b.solve_series();
  Inputs& in = b.in();
  in.tol = w.tol > 0 ? w.tol : w.shape.tol;
  in.relax = 1;
  in.itmax = w.itmax;
  in.dP0 = 1000;
  in.propellant = 0;
  in.expansao = w.shape.expansao;
  in.pa = 101325;
  in.Dg = w.shape.Dg;
  in.De = w.shape.De;
  korvel::Run run = b.build();
  run.ch.Ag = 0.7853981633974483 * in.Dg * in.Dg;
  return run;
}

// Holds the run by value, so the series a solver wrote outlive the call and can be compared later.
// trials has one entry per window sample, counted from the window's start and not from the
// record's.
struct Outcome {
  korvel::Run run;
  SolveChain chain;
  std::vector<int32_t> trials;
  bool converged = false;
};

// Both solvers start from the same chain: the window's first sample and a P that lies 100 above
// in.pa. The trials start at -1, so an entry that a solver leaves untouched differs from a count
// of 0, and after a failure the two must also agree on which entries were written.
Outcome solve(const Window& w, bool speculative, SolveProgress* progress = nullptr) {
  Outcome out{window_run(w), {}, std::vector<int32_t>(w.F.size(), -1)};
  out.chain.next = w.first;
  out.chain.P = out.run.in.pa + 100.0;
  const int32_t last = out.run.win.i_tf;
  out.converged = speculative ? solve_on_two_threads(out.run, out.chain, last, out.trials, progress)
                              : solve_in_order(out.run, out.chain, last, out.trials, progress);
  return out;
}

// Comparing doubles with == would accept 0.0 for -0.0 and reject a NaN against itself; comparing
// the bit patterns does neither.
uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

void expect_same(const Outcome& want, const Outcome& got) {
  EXPECT_EQ(want.converged, got.converged);
  EXPECT_EQ(want.chain.next, got.chain.next);
  EXPECT_EQ(bits(want.chain.P), bits(got.chain.P));
  EXPECT_EQ(want.trials, got.trials);
  for (double ThrustState::*f :
       {&ThrustState::Gamma, &ThrustState::T0, &ThrustState::R, &ThrustState::Mopt,
        &ThrustState::mdot, &ThrustState::V, &ThrustState::pe, &ThrustState::F_calc,
        &ThrustState::Ee, &ThrustState::Ds, &ThrustState::Me, &ThrustState::Xc}) {
    EXPECT_EQ(bits(want.chain.model.*f), bits(got.chain.model.*f));
  }
  const Samples& a = want.run.s;
  const Samples& b = got.run.s;
  for (Series Samples::*x :
       {&Samples::fm, &Samples::P0, &Samples::FP, &Samples::c_inst, &Samples::FQML}) {
    // Runs over the whole record and not just the window, so a write before the first sample or to
    // the one after the last shows up too.
    for (int32_t i = 1; i <= a.F.size(); ++i) {
      if (bits((a.*x)(i)) != bits((b.*x)(i))) {
        ADD_FAILURE() << "sample " << i << ": " << (a.*x)(i) << " then " << (b.*x)(i);
        // Leaves the whole function at the first differing sample: one difference can carry into
        // the samples after it, and reporting them all would bury the place where it began.
        return;
      }
    }
  }
}

// A burn of n samples: a level between 400 and 650 N with a slow swing and noise, some samples
// without thrust inside, and, when fail_at > 0, a NaN thrust at that window sample, which never
// converges.
std::vector<double> burn(std::mt19937_64& rng, int32_t n, double noise, double quiet,
                         int32_t fail_at) {
  std::uniform_real_distribution<double> level(400, 650), unit(0, 1);
  std::normal_distribution<double> jitter(0, noise);
  const double base = level(rng), swing = 40 * unit(rng);
  std::vector<double> F;
  for (int32_t j = 0; j < n; ++j) {
    double f = base + swing * std::sin(0.05 * j) + jitter(rng);
    // Half of the quiet samples are exactly 0 and the other half lie between -1 and 0, so both
    // zero and negative thrust are met.
    if (unit(rng) < quiet) f = unit(rng) < 0.5 ? 0.0 : -unit(rng);
    F.push_back(f);
  }
  // Set after the loop, so that no quiet sample can replace the NaN. fail_at counts from 1 within
  // the window, and 0 means no failure.
  if (fail_at > 0) F[static_cast<std::size_t>(fail_at - 1)] = std::nan("");
  return F;
}

// The fixed seed gives the same 240 windows on each call, so the two tests that use them see the
// same input. Adding, removing or moving a draw changes the windows that follow it.
std::vector<Window> random_windows() {
  std::mt19937_64 rng(17);
  std::uniform_int_distribution<int32_t> length(1, 300), first(1, 4), pick(0, 3);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Window> windows;
  for (int32_t c = 0; c < 240; ++c) {
    Window w;
    w.shape = kShapes[pick(rng)];
    const int32_t n = length(rng);
    const double quiet = unit(rng) < 0.3 ? 0.05 : 0.0;
    // unit * n truncates to 0 .. n - 1 and the 1 added makes it a valid window sample: with n =
    // 300, a draw of 0.5 gives 151.
    const int32_t fail_at = unit(rng) < 0.2 ? 1 + static_cast<int32_t>(unit(rng) * n) : 0;
    w.F = burn(rng, n, 1 + 20 * unit(rng), quiet, fail_at);
    w.first = first(rng);
    if (unit(rng) < 0.1) w.itmax = 1 + std::floor(6 * unit(rng));
    w.name = std::string(w.shape.name) + " #" + std::to_string(c) + ", " + std::to_string(n) +
             " samples" + (fail_at > 0 ? ", NaN at " + std::to_string(fail_at) : "");
    windows.push_back(w);
  }
  return windows;
}

TEST(TwoThreadSolve, RandomWindowsGiveTheInOrderBits) {
  for (const Window& w : random_windows()) {
    SCOPED_TRACE(w.name);
    expect_same(solve(w, false), solve(w, true));
  }
}

TEST(TwoThreadSolve, EdgeWindowsGiveTheInOrderBits) {
  std::mt19937_64 rng(4);
  const std::vector<double> steady = burn(rng, 200, 3, 0, 0);
  const std::vector<double> gappy = burn(rng, 200, 3, 0.3, 0);
  std::vector<Window> cases;
  for (const Shape& shape : kShapes) {
    const std::string name = shape.name;
    cases.push_back({name + ", one sample", shape, {500}});
    cases.push_back({name + ", one quiet sample", shape, {0}});
    // The values after the thrust are first, itmax and tol. Here tol = 1e300 replaces the shape's
    // tolerance; the next case leaves tol at 0 and so keeps the shape's.
    cases.push_back({name + ", itmax 1 converging", shape, steady, 1, 1, 1e300});
    cases.push_back({name + ", itmax 1 failing", shape, steady, 1, 1});
    cases.push_back({name + ", itmax 0", shape, steady, 1, 0});
    cases.push_back({name + ", many quiet samples", shape, gappy});
    cases.push_back({name + ", quiet first and last", shape, {0, 450, 460, 0}});
    // The failures sit at the start, in the middle and at the last sample. As first is 3 here, a
    // NaN at window sample 100 is sample 102 of the record.
    for (int32_t fail_at : {1, 2, 3, 100, 200}) {
      std::vector<double> F = steady;
      F[static_cast<std::size_t>(fail_at - 1)] = std::nan("");
      cases.push_back({name + ", NaN at " + std::to_string(fail_at), shape, F, 3});
    }
  }
  for (const Window& w : cases) {
    SCOPED_TRACE(w.name);
    expect_same(solve(w, false), solve(w, true));
  }
}

// Where the second thread cannot start, the samples are solved on this one.
TEST(TwoThreadSolve, WithoutASecondThread) {
  std::mt19937_64 rng(5);
  const Window w{"no thread", kShapes[1], burn(rng, 300, 3, 0.01, 0)};
  const Outcome want = solve(w, false);
  pool_limits().threads_allowed = 0;
  const Outcome got = solve(w, true);
  // The limit lives outside this test, so it is put back before the comparison and later tests can
  // start their threads again.
  pool_limits().threads_allowed = -1;
  expect_same(want, got);
}

// A writer that reads the samples as they are published sees their final values.
TEST(TwoThreadSolve, PublishedSamplesAreFinal) {
  std::mt19937_64 rng(9);
  const Window w{"long", kShapes[1], burn(rng, 40000, 3, 0.001, 0)};
  const Outcome want = solve(w, false);
  SolveProgress progress;
  Outcome got{window_run(w), {}, std::vector<int32_t>(w.F.size(), -1)};
  got.chain.next = 1;
  got.chain.P = got.run.in.pa + 100.0;
  // Only the reader writes this while it runs, and the test looks at it after join(), so it needs
  // no lock.
  std::vector<uint64_t> seen;
  std::thread reader([&] {
    // next moves on in the inner loop alone. If wait_for(1) returns 500, samples 1 to 500 are read
    // and the next wait is for 501; a value below next ends the reader.
    for (int64_t next = 1; next <= 40000;) {
      const int64_t ready = progress.wait_for(next);
      if (ready < next) break;
      for (; next <= ready; ++next) {
        seen.push_back(bits(got.run.s.P0(static_cast<int32_t>(next))));
      }
    }
  });
  got.converged = solve_on_two_threads(got.run, got.chain, 40000, got.trials, &progress);
  // Must come before join(): if the solve stops short, a reader still waiting for a later sample
  // is given the end of the window and can finish.
  progress.publish(40000);
  reader.join();
  expect_same(want, got);
  ASSERT_EQ(40000u, seen.size());
  for (int32_t i = 1; i <= 40000; i += 997) {
    EXPECT_EQ(bits(want.run.s.P0(i)), seen[static_cast<std::size_t>(i - 1)]);
  }
}

// A run that chooses solves stretch after stretch, on one thread or on two with the same second
// thread kept between them: whatever the stretches and their order, the bits of one solve in
// order, and a failure found in any stretch ends the solve there.
TEST(TwoThreadSolve, StretchesOnOneThreadOrTwoGiveTheInOrderBits) {
  std::mt19937_64 rng(23);
  std::uniform_int_distribution<int32_t> stretch(1, 40), pick(0, 2);
  int with_two = 0;
  for (const Window& w : random_windows()) {
    SCOPED_TRACE(w.name);
    Outcome got{window_run(w), {}, std::vector<int32_t>(w.F.size(), -1)};
    got.chain.next = w.first;
    got.chain.P = got.run.in.pa + 100.0;
    const int32_t last = got.run.win.i_tf;
    // One solver object serves all the two-thread stretches of a window, with in-order stretches
    // in between, so whatever it keeps from one call must not disturb the next.
    TwoThreadSolver two;
    got.converged = true;
    while (got.converged && got.chain.next <= last) {
      // The end is included: from next = 10 a stretch of 5 solves 10 to 14. The solvers must move
      // chain.next past it, or the loop would not end.
      const int32_t to = std::min(last, got.chain.next + stretch(rng) - 1);
      const bool on_two = pick(rng) != 0;
      with_two += on_two;
      got.converged = on_two ? two.solve(got.run, got.chain, to, got.trials, nullptr)
                             : solve_in_order(got.run, got.chain, to, got.trials, nullptr);
    }
    expect_same(solve(w, false), got);
  }
  // Guards the test itself: if the random choice hardly ever took two threads, equal bits would
  // prove little.
  EXPECT_LT(1000, with_two);
}

// The choice of the next stretch from the Newton iterations per trial of the last.
TEST(SolveChoice, HeavyStretchesGoOnTwoThreadsAndLightOnesOnOne) {
  struct Step {
    int64_t trials, iterations;
    bool two_after;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Per trial: light 0.3 iterations, heavy 6.5 (the benchmark cases), the edges 2.2 and 1.8.
  const Case cases[] = {
      {"light", {{16000, 4800, false}, {16000, 4800, false}, {16000, 4800, false}}},
      {"heavy", {{16000, 104000, true}, {16000, 104000, true}, {16000, 104000, true}}},
      {"light then heavy", {{16000, 4800, false}, {16000, 104000, true}, {16000, 104000, true}}},
      {"heavy then light", {{16000, 104000, true}, {16000, 4800, false}, {16000, 4800, false}}},
      {"a quiet stretch keeps the choice", {{16000, 104000, true}, {0, 0, true}, {0, 0, true}}},
      {"between the edges it stays",
       {{1000, 2000, false}, {1000, 2201, true}, {1000, 2000, true}, {1000, 1799, false}}},
      {"at the edges it stays", {{1000, 2200, false}, {1000, 2300, true}, {1000, 1800, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SolveChoice choice;
    EXPECT_FALSE(choice.two_threads());
    // The steps of a case build on each other through one SolveChoice. The same 2000 iterations in
    // 1000 trials, 2.0 per trial, leave it on one thread at first and on two after a step of
    // 2.201.
    for (const Step& step : c.steps) {
      choice.took(step.trials, step.iterations);
      EXPECT_EQ(step.two_after, choice.two_threads()) << step.trials << " " << step.iterations;
    }
  }
}

}  // namespace

}  // namespace korvel
