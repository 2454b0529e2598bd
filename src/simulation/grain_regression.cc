/*
 * Works out what is left of one grain once its burning surfaces have moved a depth x, from the
 * starting dimensions alone, so nothing is carried from one depth to the next. The count from
 * burning_ends both shortens the grain and adds the end faces to the area. No length left, or a
 * BATES wall burnt through, gives the all-zero state.
 */
#include "simulation/grain_regression.h"

#include <algorithm>

#include "core/constants.h"

namespace korvel {

namespace {

constexpr double kPi = 3.14159265358979323846;

double disc(double d) { return kQuarterPi * d * d; }

}  // namespace

int burning_ends(const DesignGrain& g) {
  if (g.shape == GrainShape::end_burner) return 1;
  return 2 - inhibited_count(g.inhibited);
}

GrainState grain_at(const DesignGrain& g, double x) {
  GrainState s;
  const int ends = burning_ends(g);
  const double length = g.length - ends * x;
  if (!(length > 0)) return s;
  switch (g.shape) {
    case GrainShape::bates: {
      const double core = g.core + 2 * x;
      const double wall = (g.diameter - core) / 2;
      if (!(wall > 0)) return s;
      // Whichever runs out first is the web: two burning ends share the length, so 0.1 m left
      // counts as 0.05 m. With no burning end the length never limits it.
      s.web = ends > 0 ? std::min(wall, length / ends) : wall;
      s.area = kPi * core * length + ends * (disc(g.diameter) - disc(core));
      s.volume = (disc(g.diameter) - disc(core)) * length;
      return s;
    }
    case GrainShape::end_burner:
      s.web = length;
      s.area = disc(g.diameter);
      s.volume = disc(g.diameter) * length;
      return s;
    case GrainShape::rod_and_tube: {
      const double bore = g.core + 2 * x;
      const double rod = g.rod - 2 * x;
      const double tube_web = (g.diameter - bore) / 2;
      const double rod_web = (rod - g.support) / 2;
      double web = 0;
      if (tube_web > 0) {
        web = tube_web;
        s.area += kPi * bore * length + ends * (disc(g.diameter) - disc(bore));
        s.volume += (disc(g.diameter) - disc(bore)) * length;
      }
      if (rod_web > 0) {
        // The grain lasts as long as its thicker part, so the larger web counts.
        web = std::max(web, rod_web);
        s.area += kPi * rod * length + ends * (disc(rod) - disc(g.support));
        s.volume += (disc(rod) - disc(g.support)) * length;
      }
      s.web = ends > 0 ? std::min(web, length / ends) : web;
      return s;
    }
  }
  return s;
}

}  // namespace korvel
