#pragma once
// The outputs that do not depend on the pressure solve, prepared on another thread while it runs.
//
// 1. Made at the impulse listing's turn: the listing's file is created there (a listing that
//    cannot be created stops the run there, as always), and one thread formats and writes the
//    listing and closes it, which gives it its name; then it computes the certification figures
//    and the points of the .eng curve from the thrust curve.
// 2. Until the certification's turn the run's thrust curve, times, impulse series, window and
//    inputs must not change; the solve changes none of them.
// 3. After the solve, finish_impulse_listing() waits for the listing and reports a failed write.
//    At their turn, certify_motor() and eng_points() give the figures and the points; the
//    certification report and the .eng file are written from them with their log messages, in
//    the order of the run.
// 4. A run that stops before (ERRO 01) waits in the destructor for the listing, which is then in
//    place as it would have been before the solve.
// Where no thread can start, the listing is written at once and the figures at their turn.

#include <exception>
#include <thread>
#include <vector>

#include "analysis/curve_points.h"
#include "core/output.h"
#include "core/run.h"

namespace korvel {

class ReportsAhead {
 public:
  // At the impulse listing's turn. Throws FileError when the listing cannot be created.
  explicit ReportsAhead(const Run& run);
  ReportsAhead(const ReportsAhead&) = delete;
  ReportsAhead& operator=(const ReportsAhead&) = delete;
  ~ReportsAhead() = default;  // the thread ends with its work

  // Throws FileError when the listing could not be written.
  void finish_impulse_listing();
  // The certification phase: run.cert from the figures computed ahead.
  void certify_motor(Run& run);
  // The points of the .eng curve of run.cert.
  std::vector<CurvePoint> eng_points(const Run& run);

 private:
  void prepare();

  const Run& run_;
  Output listing_;
  std::exception_ptr listing_failure_;
  std::exception_ptr figures_failure_;
  Certification cert_;
  std::vector<CurvePoint> points_;
  bool ahead_ = false;  // the thread started
  std::jthread worker_;
};

}  // namespace korvel
