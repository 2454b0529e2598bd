#pragma once
// What an imported stand file needs before it is a load-cell record: one integer rate
// (resampling.h), and its zero (tare.h: the mean of the quiet baseline before ignition,
// baseline.h, subtracted, its spikes left out, spikes.h, optionally a linear drift to a quiet
// stretch after the burn, drift.h), the zero of its pressure (pressure_zero.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "importer/baseline_noise.h"
#include "importer/import_options.h"
#include "importer/pressure_zero.h"
#include "importer/resampling.h"
#include "importer/source_clock.h"
#include "importer/tare.h"

namespace korvel {

// The record ready to be written: at one rate, tared, its pressure baseline in place.
struct Conditioned {
  FixedRate r;
  Tare tare;
  PressureBaseline pressure;
  PressureRest rest;         // without a baseline
  std::size_t samples = 0;   // samples after sorting and merging (a curve's with its origin)
  double resolution = 0;     // step of the force readings as the file gave them [N]; 0 for a
                             // curve's knots, which are no readings
  BaselineNoise noise;       // of the baseline the tare used, after the tare, its spikes left
                             // out (tare.sd is its sd); without a baseline, of the quiet stretch
                             // after the burn (noise_after); all 0 without either
  bool noise_after = false;  // no baseline: noise of the quiet stretch after the burn
  long quiet_begin = 0, quiet_end = 0;  // that stretch's samples [begin, end)
  double quiet_mean = 0;                // its mean, the file's zero kept [N]
  SourceClock clock;                    // of the stand file's samples
  long burn_samples = 0;  // the stand file's samples from its first to its last above 5 % of
                          // their peak (about the baseline's zero)
};

// Fewer samples of the stand file than this within the burn is an AVISO.
inline constexpr long kFewestBurnSamples = 20;

// The options the conditioning follows, named as ImportOptions names them.
struct ConditioningOptions {
  std::string file;             // the stand file, named by the faults
  int32_t frequency = 0;        // rate to write [Hz]; 0: found from the data
  bool keep_zero = false;       // no tare
  bool drift = false;           // also remove a linear drift
  bool sort = false;            // sort rows whose time goes back
  bool gauge_pressure = false;  // the pressure is relative to the ambient
  bool invert = false;          // the force's sign changed (a cell wired backwards)
};

ConditioningOptions conditioning_options(const ImportOptions& options);

// The conditioning of an import: the resolution of the readings (before any resampling), the
// rate (fix_rate), the zero (tare_record, unless --sem-tara or a curve), the noise of the
// baseline and the pressure baseline. Takes the samples over. Throws FileError as fix_rate.
Conditioned condition(StandSeries s, bool curve, const ConditioningOptions& options);

}  // namespace korvel
