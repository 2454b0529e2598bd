/*
 * Converts between a motor design's grain list and the Grain of N equal segments that korvel's
 * grain file holds, and weighs a design's propellant. The inward conversion takes a list only when
 * its grains are interchangeable BATES segments; the outward one expands a Grain through
 * segments_of into one design grain per segment. Both carry inhibited ends as a count, so a
 * bottom-inhibited grain comes back top-inhibited.
 */
#include "input/motor_design.h"

#include "core/constants.h"

namespace korvel {

namespace {

double disc(double d) { return kQuarterPi * d * d; }

}  // namespace

int inhibited_count(InhibitedEnds e) {
  switch (e) {
    case InhibitedEnds::neither:
      return 0;
    case InhibitedEnds::top:
    case InhibitedEnds::bottom:
      return 1;
    case InhibitedEnds::both:
      return 2;
  }
  return 0;
}

double design_propellant_mass(const MotorDesign& d) {
  double volume = 0;
  for (const DesignGrain& g : d.grains) {
    switch (g.shape) {
      case GrainShape::bates:
        volume += (disc(g.diameter) - disc(g.core)) * g.length;
        break;
      case GrainShape::end_burner:
        volume += disc(g.diameter) * g.length;
        break;
      case GrainShape::rod_and_tube:
        // The tube's ring plus the rod's, whose support is not propellant: diameters 10, 6, 4 and
        // 2 give 100 - 36 + 16 - 4 = 76 quarter-pi areas.
        volume += (disc(g.diameter) - disc(g.core) + disc(g.rod) - disc(g.support)) * g.length;
        break;
    }
  }
  return volume * d.propellant.density;
}

std::optional<Grain> design_bates_grain(const MotorDesign& d) {
  if (d.grains.empty()) return std::nullopt;
  const DesignGrain& first = d.grains.front();
  for (const DesignGrain& g : d.grains) {
    // One inhibited end matches another whichever end it is; the sizes must be exactly equal.
    if (g.shape != GrainShape::bates || g.diameter != first.diameter || g.core != first.core ||
        g.length != first.length ||
        inhibited_count(g.inhibited) != inhibited_count(first.inhibited))
      return std::nullopt;
  }
  Grain grain;
  grain.N = static_cast<int32_t>(d.grains.size());
  grain.D = first.diameter;
  grain.d0 = first.core;
  grain.L0 = first.length;
  grain.rho = d.propellant.density;
  grain.E = inhibited_count(first.inhibited);
  return grain;
}

std::vector<DesignGrain> bates_design_grains(const Grain& g) {
  std::vector<DesignGrain> grains;
  for (const Segment& s : segments_of(g)) {
    DesignGrain d;
    d.diameter = s.D;
    d.length = s.L0;
    d.core = s.d0;
    d.inhibited = s.E == 0   ? InhibitedEnds::neither
                  : s.E == 1 ? InhibitedEnds::top
                             : InhibitedEnds::both;
    grains.push_back(d);
  }
  return grains;
}

}  // namespace korvel
