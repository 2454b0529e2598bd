#pragma once
// The zero of an imported record: the mean of its quiet baseline before ignition (baseline.h)
// subtracted, its spikes left out (spikes.h), optionally a linear drift to a quiet stretch after
// the burn (drift.h); what the record says of its zero besides (a clipped top, a burn wired
// backwards, the peak and the 5 % crossings, a suggested zero threshold).

#include <cstdint>
#include <vector>

namespace korvel {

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

// The zero of F, samples at w [Hz]: its baseline (find_baseline) and, with one, the quiet stretch
// after the burn (find_after); with apply the baseline's mean is subtracted from F, and with
// drift too the line to the stretch after the burn (drift_slope). The noise, peak to peak, peak
// and crossings are those of F as it is left.
Tare tare_record(std::vector<double>& F, int32_t w, bool apply, bool drift);

// Mean and standard deviation of F[begin, end).
void mean_and_sd(const std::vector<double>& F, long begin, long end, double& mean, double& sd);

}  // namespace korvel
