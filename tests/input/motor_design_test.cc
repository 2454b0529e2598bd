/*
 * Checks two results drawn from a motor design: the propellant mass summed over grains of
 * different shapes, and the Grain that design_bates_grain yields only when the segments are equal
 * BATES ones.
 */
#include "input/motor_design.h"

#include <gtest/gtest.h>

#include "support/expect_close.h"

namespace korvel {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(MotorDesign, PropellantMassOfEachKindOfGrain) {
  MotorDesign d;
  d.propellant.density = 1800;
  DesignGrain bates;
  bates.diameter = 0.05;
  bates.core = 0.02;
  bates.length = 0.1;
  DesignGrain end;
  end.shape = GrainShape::end_burner;
  end.diameter = 0.04;
  end.length = 0.2;
  DesignGrain rt;
  rt.shape = GrainShape::rod_and_tube;
  rt.diameter = 0.1;
  rt.core = 0.06;
  rt.rod = 0.04;
  rt.support = 0.01;
  rt.length = 0.3;
  d.grains = {bates, end, rt};
  // Squared diameters: 0.0021 x 0.1 + 0.0016 x 0.2 + 0.0079 x 0.3 = 0.0029. In the rod and tube,
  // the rod adds its area and the support's is taken out.
  const double volume =
      kPi / 4 * ((0.0025 - 0.0004) * 0.1 + 0.0016 * 0.2 + (0.01 - 0.0036 + 0.0016 - 0.0001) * 0.3);
  expect_close(1800 * volume, design_propellant_mass(d), 1e-14);
}

TEST(MotorDesign, AGrainFileOnlyForEqualBatesSegments) {
  MotorDesign d;
  d.propellant.density = 1700;
  DesignGrain g;
  g.diameter = 0.05;
  g.core = 0.02;
  g.length = 0.1;
  g.inhibited = InhibitedEnds::top;
  d.grains = {g, g, g};
  const std::optional<Grain> grain = design_bates_grain(d);
  ASSERT_TRUE(grain);
  EXPECT_EQ(3, grain->N);
  EXPECT_EQ(0.05, grain->D);
  EXPECT_EQ(0.02, grain->d0);
  EXPECT_EQ(0.1, grain->L0);
  EXPECT_EQ(1700, grain->rho);
  EXPECT_EQ(1, grain->E);
  // E holds how many ends are inhibited, not which, so top and bottom count as equal.
  d.grains[2].inhibited = InhibitedEnds::bottom;  // still one end each
  EXPECT_TRUE(design_bates_grain(d));
  d.grains[1].length = 0.09;
  EXPECT_FALSE(design_bates_grain(d));
  // Starts again from one good segment, so the shape alone causes the refusal.
  d.grains = {g};
  d.grains[0].shape = GrainShape::end_burner;
  EXPECT_FALSE(design_bates_grain(d));
}

}  // namespace
}  // namespace korvel
