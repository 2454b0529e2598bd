#pragma once
// The optional timing report (korvel --timing): the wall time of every phase, one line each on
// standard error. Off by default; the reports never depend on it.

#include <chrono>

namespace korvel {

class PhaseClock {
 public:
  explicit PhaseClock(bool on) : on_(on), last_(std::chrono::steady_clock::now()) {}
  void lap(const char* phase);  // the time since the previous lap, when on

 private:
  bool on_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace korvel
