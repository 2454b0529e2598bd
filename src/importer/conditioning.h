#pragma once
// What an imported stand file needs before it is a load-cell record: one integer rate (samples
// kept when they are uniform at a rate that close to an integer, interpolated linearly onto a
// fixed grid otherwise), and its zero (the mean of the quiet baseline before ignition
// subtracted, optionally a linear drift to a quiet stretch after the burn).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "importer/baseline_noise.h"
#include "importer/import_options.h"
#include "importer/source_clock.h"

namespace korvel {

// Samples in SI units, times as the file gives them (an absolute clock included).
struct StandSeries {
  std::vector<double> t;      // [s]
  std::vector<double> F;      // [N]
  std::vector<double> P;      // [Pa], empty without pressure
  std::vector<int32_t> line;  // the line of each sample in its file
};

// The record at its fixed rate.
struct FixedRate {
  int32_t w = 0;                  // rate written [Hz]
  double rate_found = 0;          // rate of the file's median step [Hz]
  double median_step = 0;         // [s]
  bool uniform = false;           // every step within 1 % of the median
  bool kept = false;              // samples written as they are
  bool curve = false;             // a published curve's knots, with quiet margins
  double t0 = 0;                  // the file's first time [s]
  bool moved_to_zero = false;     // a curve's knots on a clock far from 0, moved to start at 0
  long duplicates = 0;            // samples merged into the one before, same time
  long first_duplicate_line = 0;  // the line of the first of them
  long gaps = 0;                  // steps longer than twice the median
  double longest_gap = 0;         // [s]
  long sorted = 0;                // samples moved by sorting
  std::vector<double> F, P;       // one per sample at w, from t = 0
};

// Quiet margins of a published curve [s].
inline constexpr double kCurveMargin = 0.5;

// Throws FileError naming the line of a time that goes back (unless sort), when no rate can be
// found, and when fewer than 1000 rows would make more than 10,000,000 samples at a rate not
// asked for. frequency: the rate asked for, 0 for none. curve: the samples are knots of a curve;
// knots whose first time lies farther from 0 than their span are moved to start at 0, so the
// record holds at most (2 span + 1 s) w + 1 samples (span w + 1 for any other record).
FixedRate fix_rate(StandSeries& s, int32_t frequency, bool sort, bool curve,
                   const std::string& path);

// Linear interpolation of (x, y) at x_at, sorted x; the end values outside.
double interpolate(const std::vector<double>& x, const std::vector<double>& y, double x_at);

// Why no quiet baseline was found before the burn.
enum class BaselineFault {
  none,
  burning_at_start,  // the burn starts within the record's first samples
  no_burn,           // the force never rises clearly above its level at the start
  not_quiet          // the samples before the burn drift or rise: no level to tare
};

// The zero of the record and the noise of its baseline.
struct Tare {
  bool baseline = false;                      // a quiet stretch before ignition was found
  BaselineFault fault = BaselineFault::none;  // why not, when not
  double start_level = 0;    // median of the first tenth of a second (10 samples at least) [N]
  double start_sd = 0;       // their noise, from the median absolute deviation [N]
  double start_change = 0;   // not_quiet: the change of the line fitted to them [N]
  std::vector<long> spikes;  // baseline samples far off its median, out of its mean and noise
  std::vector<double> spike_values;  // their forces, before the tare [N]
  bool negative_burn = false;  // the force goes far below its start, not above: wired backwards
  double lowest = 0;           // the lowest of the median of five [N]
  bool stepped = false;     // the level stepped up before the burn: the baseline is after the step
  double level_before = 0;  // the level of the quiet stretch before the step [N]
  long begin = 0, end = 0;  // the baseline samples [begin, end)
  double offset = 0;        // mean of the baseline, before the tare [N]
  bool applied = false;     // the offset (and drift) subtracted
  bool after = false;       // a quiet stretch after the burn was found
  long after_begin = 0, after_end = 0;
  double after_mean = 0;  // its mean, before the tare [N]
  bool drift_removed = false;
  double drift = 0;             // slope removed [N/s]
  double sd = 0;                // standard deviation of the baseline [N]
  double pp = 0;                // peak to peak of the baseline [N]
  long clip_run = 0;            // longest run of one repeated value at the top
  double clip_value = 0;        // that value [N]
  double Fzero = 0;             // suggested zero threshold [N]
  double peak = 0;              // peak thrust after the tare [N]
  long i_rise = 0, i_fall = 0;  // first and last sample above 5 % of the peak
};

Tare tare_record(std::vector<double>& F, int32_t w, bool apply, bool drift);

// Mean and standard deviation of F[begin, end).
void mean_and_sd(const std::vector<double>& F, long begin, long end, double& mean, double& sd);

// The pressure over the force's quiet baseline: a level near 0 (no pressure yet, absolute) or
// near 1 atm is kept; any other is a transducer's offset, moved so that the baseline reads
// pa = 101325 Pa.
struct PressureBaseline {
  bool measured = false;  // the record has a pressure and the force a baseline
  double level = 0;       // mean of the pressure over the baseline, before the shift [Pa]
  double offset = 0;      // subtracted from every sample [Pa]; 0 when the level is kept
};
PressureBaseline shift_pressure_baseline(std::vector<double>& P, const Tare& tare);

// The pressure's reading at rest where the force has no quiet baseline: its first sample, when
// the thrust there is not yet 1 % of its peak (the record begins before ignition). A reading
// neither near 0 nor near pa (as for the baseline) is odd: a transducer with an offset, or a
// relative pressure read as absolute; it is named and kept. With relative (--pressao-relativa,
// the pa already added) the reading becomes the zero, as the tare does for the force: the
// offset, reading - pa, is subtracted from every sample.
struct PressureRest {
  bool known = false;  // no baseline, and the first sample is at rest
  double level = 0;    // the first sample, before the shift [Pa]
  bool odd = false;    // neither near 0 nor near pa, and not shifted
  double offset = 0;   // subtracted from every sample [Pa]
};
PressureRest zero_pressure_at_rest(std::vector<double>& P, const std::vector<double>& F,
                                   const Tare& tare, bool relative);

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
