#pragma once
// Where the run chooses, the window is solved stretch by stretch, each stretch on one thread or
// on two (every choice gives the same bits), and the work of each stretch's trials decides the
// next. Two threads pay only where a trial costs far more than handing a pressure from one core
// to the other (60 to 450 ns measured); below about a third of a microsecond they are slower
// than one. What makes a trial dear is the exit-Mach Newton of the fixed exit diameter: a trial
// without it took 0.2 us, and each iteration of it (a power) adds about 0.06 us. So the cost of
// a trial is counted in Newton iterations, which, unlike a clock, reads the same on one thread
// or two and on a loaded machine: above kTwoThreadIterations per trial the next stretch goes on
// two threads, below kOneThreadIterations on one (between them it stays as it is). A light case
// never leaves one thread and pays only a sum per stretch; a case that turns heavy, or light,
// changes within a stretch.

#include <cstdint>

namespace korvel {

class SolveChoice {
 public:
  static constexpr int32_t kStretch = 4096;  // samples
  static constexpr double kTwoThreadIterations = 2.2;
  static constexpr double kOneThreadIterations = 1.8;
  // The stretch to come: on two threads?
  bool two_threads() const { return two_; }
  // What the last stretch did: trials evaluated and the Newton iterations they ran (a quiet
  // stretch, with no trial, tells nothing).
  void took(int64_t trials, int64_t iterations);

 private:
  bool two_ = false;
};

}  // namespace korvel
