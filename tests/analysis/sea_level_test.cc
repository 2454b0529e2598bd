#include "analysis/sea_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/certification.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

// The trapezoid of certification_test.cc: quiet to sample 10, a rise of 20 N a sample to 200 N,
// a plateau, a fall to 0 at k = 65, 100 Hz. Its 5 % crossings are at 0.105 s and 0.645 s, so
// tq5 = 0.54 s; Itc = 90 N.s, It5 = 89.95 N.s, Fmed5 = 89.95 / 0.54 N.
korvel::Run trapezoid_firing(double De) {
  std::vector<double> F(75, 0.0);
  for (int k = 0; k < 75; ++k) {
    double f = 0;
    if (k > 10 && k < 20) f = 20.0 * (k - 10);
    if (k >= 20 && k <= 55) f = 200;
    if (k > 55 && k < 65) f = 200 - 20.0 * (k - 55);
    F[static_cast<std::size_t>(k)] = f;
  }
  korvel::Run run;
  run.in.M = 0.05;
  run.in.De = De;
  run.cert = certify(F, 0.01, run.in.M);
  return run;
}

}  // namespace

// At 80 kPa a 5 cm2 exit pushes against 21.325 kPa less than at sea level: at sea level the
// motor gives 5e-4 m2 x 21325 Pa = 10.6625 N less over the 0.54 s of the burn, 5.75775 N.s.
TEST(SeaLevel, AFiringAt80kPaShiftsTheImpulseByTheExitAreaTimesThePressureTimesTheBurn) {
  const double De = std::sqrt(5e-4 / 0.7853981633974483);  // pi/4 De^2 = 5 cm2
  korvel::Run run = trapezoid_firing(De);
  run.motor.pressao_local = 80000;
  correct_to_sea_level(run);
  ASSERT_TRUE(run.sea.present);
  EXPECT_FALSE(run.sea.from_altitude);
  expect_close(5e-4, run.sea.Ae);
  expect_close(-10.6625, run.sea.dF);
  expect_close(90 - 5.75775, run.sea.It_total);
  expect_close(89.95 - 5.75775, run.sea.It_window);
  expect_close(89.95 / 0.54 - 10.6625, run.sea.Favg);
  expect_close(200 - 10.6625, run.sea.Fpk);
  expect_close((90 - 5.75775) / (0.05 * 9.80665), run.sea.Is);
  EXPECT_EQ("G   ", run.sea.classe);  // 84.24 N.s: 80 < It <= 160
}

// The standard atmosphere's pressure, from its tables (U.S. Standard Atmosphere 1976, to the
// five digits they give, at geometric altitudes): 89.876 kPa at 1,000 m, 54.048 kPa at 5,000 m,
// 22.700 kPa at 11,000 m.
TEST(SeaLevel, TheStandardAtmosphereGivesThePressureOfItsTables) {
  struct Case {
    double h, p;
  };
  for (const Case c : {Case{0, 101325}, Case{1000, 89876}, Case{5000, 54048}, Case{11000, 22700}}) {
    SCOPED_TRACE(c.h);
    EXPECT_NEAR(c.p, standard_atmosphere_pressure(c.h), 1.0);
  }
  EXPECT_TRUE(std::isnan(standard_atmosphere_pressure(-1)));
  EXPECT_TRUE(std::isnan(standard_atmosphere_pressure(11001)));
  EXPECT_TRUE(std::isnan(standard_atmosphere_pressure(NAN)));
}

// The site's pressure from its altitude when it is not given; no correction without a pressure,
// an altitude in range, an exit or a burn.
TEST(SeaLevel, TheCorrectionNeedsThePressureOrTheAltitudeAndTheExit) {
  struct Case {
    const char* what;
    double pressao, altitude, De;
    bool present;
  };
  const double De = 0.02;
  for (const Case c : {Case{"altitude", NAN, 1000, De, true},
                       Case{"the pressure before the altitude", 95000, 1000, De, true},
                       Case{"neither", NAN, NAN, De, false},
                       Case{"altitude above the troposphere", NAN, 12000, De, false},
                       Case{"no exit", 80000, NAN, 0, false}}) {
    SCOPED_TRACE(c.what);
    korvel::Run run = trapezoid_firing(c.De);
    run.motor.pressao_local = c.pressao;
    run.motor.altitude = c.altitude;
    correct_to_sea_level(run);
    EXPECT_EQ(c.present, run.sea.present);
    if (!c.present) continue;
    const double p = std::isnan(c.pressao) ? standard_atmosphere_pressure(c.altitude) : c.pressao;
    expect_close(p, run.sea.p_site);
    EXPECT_EQ(std::isnan(c.pressao), run.sea.from_altitude);
    expect_close(90 + (p - 101325) * 0.7853981633974483 * De * De * 0.54, run.sea.It_total, 1e-12);
  }
  korvel::Run quiet;
  quiet.in.De = De;
  quiet.motor.pressao_local = 80000;
  quiet.cert = certify(std::vector<double>(10, 0.0), 0.01, 0.05);
  correct_to_sea_level(quiet);
  EXPECT_FALSE(quiet.sea.present);
}

}  // namespace korvel
