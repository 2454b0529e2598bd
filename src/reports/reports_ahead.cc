#include "reports/reports_ahead.h"

#include <span>
#include <utility>

#include "analysis/certification.h"
#include "core/fp_mode.h"
#include "core/worker_threads.h"
#include "reports/eng_file.h"
#include "reports/impulse_listing.h"

namespace korvel {

ReportsAhead::ReportsAhead(const Run& run) : run_(run), listing_(create_impulse_listing(run)) {
  ahead_ = start_thread(worker_, [this] { prepare(); });
  if (!ahead_) fill_impulse_listing(listing_, run);
}

void ReportsAhead::prepare() {
  set_flush_to_zero();
  try {
    fill_impulse_listing(listing_, run_);
  } catch (...) {
    listing_failure_ = std::current_exception();
  }
  try {
    const Series& F = run_.s.F;
    cert_ = certify(std::span<const double>(F.data(), static_cast<std::size_t>(F.size())),
                    run_.rec.dt, run_.in.M);
    points_ = eng_curve_points(run_, cert_);
  } catch (...) {
    figures_failure_ = std::current_exception();
  }
}

void ReportsAhead::finish_impulse_listing() {
  if (!ahead_) return;
  worker_.join();
  if (listing_failure_) std::rethrow_exception(listing_failure_);
}

void ReportsAhead::certify_motor(Run& run) {
  if (!ahead_) return korvel::certify_motor(run);
  if (worker_.joinable()) worker_.join();
  if (figures_failure_) std::rethrow_exception(figures_failure_);
  run.cert = cert_;
}

std::vector<CurvePoint> ReportsAhead::eng_points(const Run& run) {
  if (!ahead_) return eng_curve_points(run, run.cert);
  return std::move(points_);
}

}  // namespace korvel
