#pragma once
// The zero of an imported record's pressure: its level over the force's quiet baseline, or its
// reading at rest where the force has none.

#include <vector>

#include "importer/tare.h"

namespace korvel {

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

}  // namespace korvel
