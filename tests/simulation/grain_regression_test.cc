#include "simulation/grain_regression.h"

#include <gtest/gtest.h>

#include "support/expect_close.h"

namespace korvel {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A BATES segment D 80 mm, core 30 mm, length 120 mm after 4 mm of regression: the core is
// 38 mm, each burning end has moved 4 mm in.
TEST(GrainRegression, BatesBurnsItsCoreAndTheEndsThatAreNotInhibited) {
  struct Case {
    InhibitedEnds ends;
    double length;  // length after 4 mm, m
    double faces;   // burning ends
  };
  const Case cases[] = {{InhibitedEnds::neither, 0.112, 2},
                        {InhibitedEnds::top, 0.116, 1},
                        {InhibitedEnds::bottom, 0.116, 1},
                        {InhibitedEnds::both, 0.120, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faces);
    DesignGrain g;
    g.diameter = 0.080;
    g.core = 0.030;
    g.length = 0.120;
    g.inhibited = c.ends;
    const GrainState s = grain_at(g, 0.004);
    const double annulus = kPi / 4 * (0.080 * 0.080 - 0.038 * 0.038);
    expect_close(kPi * 0.038 * c.length + c.faces * annulus, s.area, 1e-12);
    expect_close(annulus * c.length, s.volume, 1e-12);
    expect_close(0.021, s.web, 1e-12);  // the wall (80 - 38) / 2 mm is thinner than the length
  }
}

TEST(GrainRegression, EachPartStopsWhenItsWebIsGone) {
  DesignGrain bates;
  bates.diameter = 0.080;
  bates.core = 0.030;
  bates.length = 0.040;  // short: the ends meet at 20 mm, before the wall's 25 mm is gone
  expect_close(0.020, grain_at(bates, 0.0).web, 1e-12);
  expect_close(0.001, grain_at(bates, 0.019).web, 1e-9);
  EXPECT_GT(grain_at(bates, 0.0199).area, 0);
  EXPECT_EQ(grain_at(bates, 0.0201).area, 0);
  EXPECT_EQ(grain_at(bates, 0.0201).volume, 0);
  bates.inhibited = InhibitedEnds::both;  // now the wall burns out first
  expect_close(0.025, grain_at(bates, 0.0).web, 1e-12);
  EXPECT_GT(grain_at(bates, 0.0249).area, 0);
  EXPECT_EQ(grain_at(bates, 0.0251).area, 0);

  DesignGrain end;
  end.shape = GrainShape::end_burner;
  end.diameter = 0.050;
  end.length = 0.100;
  const GrainState e = grain_at(end, 0.030);
  expect_close(kPi / 4 * 0.0025, e.area, 1e-12);  // the face, whatever the depth
  expect_close(kPi / 4 * 0.0025 * 0.070, e.volume, 1e-12);
  expect_close(0.070, e.web, 1e-12);

  // Tube 100 mm outside, bore 60 mm; rod 40 mm on a 10 mm support; ends inhibited. At 12 mm
  // the rod (web 15 mm) still burns; at 16 mm only the tube (web 20 mm) does.
  DesignGrain rt;
  rt.shape = GrainShape::rod_and_tube;
  rt.diameter = 0.100;
  rt.core = 0.060;
  rt.rod = 0.040;
  rt.support = 0.010;
  rt.length = 0.200;
  rt.inhibited = InhibitedEnds::both;
  const GrainState both = grain_at(rt, 0.012);
  expect_close(kPi * (0.084 + 0.016) * 0.200, both.area, 1e-12);
  expect_close(kPi / 4 * (0.01 - 0.084 * 0.084 + 0.016 * 0.016 - 0.0001) * 0.200, both.volume,
               1e-12);
  const GrainState tube = grain_at(rt, 0.016);
  expect_close(kPi * 0.092 * 0.200, tube.area, 1e-12);
  expect_close(0.004, tube.web, 1e-12);
  EXPECT_EQ(grain_at(rt, 0.0201).area, 0);
}

}  // namespace
}  // namespace korvel
