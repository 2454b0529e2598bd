#include "importer/conditioning.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/message_text.h"
#include "core/worker_threads.h"
#include "importer/baseline.h"
#include "importer/robust_level.h"

namespace korvel {

namespace {

std::string number(double x) { return message_number(x); }

// Values each finite, near the largest a double holds, can overflow where the curve is
// interpolated between them or its zero taken away: such a record is refused, never written.
void refuse_overflow(const std::vector<double>& x, int32_t w, double start, const char* what,
                     const std::string& path) {
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (std::isfinite(x[k])) continue;
    throw FileError(path, 0, FileError::Kind::refused,
                    std::string(what) +
                        " reamostrado em t = " + number(start + static_cast<double>(k) / w) +
                        " s nao cabe num numero (valores do arquivo perto do maior numero)");
  }
}

}  // namespace

ConditioningOptions conditioning_options(const ImportOptions& o) {
  return {o.file, o.frequency, o.keep_zero, o.drift, o.sort, o.gauge_pressure, o.invert};
}

Conditioned condition(StandSeries s, bool curve, const ConditioningOptions& o) {
  Conditioned c;
  if (o.invert)
    for (double& x : s.F) x = -x;
  // The resolution of the readings as read (a sort of them all) is found beside the rest.
  const std::vector<double> readings = curve ? std::vector<double>() : s.F;
  run_in_parts(2, [&](std::size_t part) {
    if (part == 0) {
      if (!curve) c.resolution = reading_resolution(readings);
      return;
    }
    c.r = fix_rate(s, o.frequency, o.sort, curve, o.file);
    c.samples = s.t.size();
    c.tare = tare_record(c.r.F, c.r.w, !o.keep_zero && !c.r.curve, o.drift);
    if (c.tare.baseline) c.noise = baseline_noise(c.r.F, c.tare.begin, c.tare.end, c.tare.spikes);
    std::vector<long> outside;
    if (!c.tare.baseline && !c.r.curve &&
        find_quiet_after(c.r.F, c.quiet_begin, c.quiet_end, outside)) {
      c.noise_after = true;
      c.noise = baseline_noise(c.r.F, c.quiet_begin, c.quiet_end, outside);
      c.quiet_mean = c.noise.mean;
    }
    c.pressure = shift_pressure_baseline(c.r.P, c.tare);
    if (!c.r.curve) c.rest = zero_pressure_at_rest(c.r.P, c.r.F, c.tare, o.gauge_pressure);
    c.clock = source_clock(s.t);
    // The burn on the stand file's own samples (those the record kept as they were, or the
    // file's, about the zero of the baseline): from the first to the last above 5 % of their
    // peak.
    const bool own = c.r.kept;
    const std::vector<double>& F = own ? c.r.F : s.F;
    const double zero = own && c.tare.applied ? 0.0 : c.tare.offset;
    double top = -INFINITY;
    for (double x : F) top = std::max(top, x - zero);
    long first = -1, last = -1;
    for (std::size_t k = 0; k < F.size(); ++k)
      if (F[k] - zero > kShare * top) {
        if (first < 0) first = static_cast<long>(k);
        last = static_cast<long>(k);
      }
    c.burn_samples = first < 0 ? 0 : last - first + 1;
  });
  // The time of the file's clock.
  const double start = c.r.curve ? (c.r.moved_to_zero ? c.r.t0 : 0) - kCurveMargin : c.r.t0;
  refuse_overflow(c.r.F, c.r.w, start, "o empuxo", o.file);
  refuse_overflow(c.r.P, c.r.w, start, "a pressao", o.file);
  return c;
}

}  // namespace korvel
