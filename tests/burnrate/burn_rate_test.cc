#include "burnrate/burn_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "burnrate/burn_rate_report.h"
#include "core/errors.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

constexpr double kPi = 3.141592653589793;

// One segment, D = 50 mm, d0 = 20 mm, L0 = 100 mm: at s = 0 the core is pi 0.02 0.1 = 0.002 pi
// and each end face pi/4 (0.05^2 - 0.02^2) = 0.000525 pi; at s = 5 mm the core is pi 0.03 (0.1 -
// (2 - E) 0.005) and each face pi/4 (0.05^2 - 0.03^2) = 0.0004 pi.
TEST(BurningArea, BatesSegmentsByHand) {
  struct Case {
    int32_t N, E;
    double s, want;
  };
  const Case cases[] = {
      {1, 0, 0, 0.003050 * kPi},   {1, 1, 0, 0.002525 * kPi},    {1, 2, 0, 0.002 * kPi},
      {1, 0, 0.005, 0.0035 * kPi}, {1, 1, 0.005, 0.00325 * kPi}, {1, 2, 0.005, 0.003 * kPi},
      {3, 0, 0.005, 0.0105 * kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "N " << c.N << " E " << c.E << " s " << c.s);
    expect_close(c.want, burning_area({c.N, 0.05, 0.02, 0.1, 1700, c.E}, c.s));
  }
}

// The segments of TheWebAndTheMassOfSegmentsThatDiffer: at s = 0 the first burns 0.00305 pi (as
// above) and the second its core, pi 0.03 0.1; at 5 mm 0.0035 pi and pi 0.04 0.1; past 10 mm the
// second is consumed and only the first burns: at 12 mm its core pi 0.044 (0.1 - 0.024) and its
// faces 2 pi/4 (0.05^2 - 0.044^2) = 0.000282 pi.
TEST(BurningArea, ASegmentWhoseWebClosesFirstStopsBurning) {
  const Grain g = segmented_grain({{0.05, 0.02, 0.1, 0}, {0.05, 0.03, 0.1, 2}}, 1700);
  const std::pair<double, double> cases[] = {
      {0, 0.00605 * kPi}, {0.005, 0.0075 * kPi}, {0.012, 0.003626 * kPi}};
  for (const auto& [s, want] : cases) {
    SCOPED_TRACE(s);
    expect_close(want, burning_area(g, s));
  }
}

// A firing of the given pressures, 100 Hz, pa = 1 bar, on a tube of both ends inhibited.
FiringRecord firing_of(std::vector<double> P) {
  FiringRecord f;
  f.in.pa = 1e5;
  f.in.Dg = 0.01;
  f.in.M = 0.1;
  f.in.w = 100;
  f.in.original = "registro.txt";
  f.dt = 0.01;
  f.grain = {1, 0.05, 0.02, 0.1, 1700, 2};
  f.P = std::move(P);
  return f;
}

TEST(BurnTrace, FromTheSampleBeforeTheRiseToTheSampleAfterTheFall) {
  // Pmax 10 bar; the burn level is pa + 5 % of 9 bar = 1.45 bar: samples 2..4 are above it.
  const FiringRecord f = firing_of({1e5, 1.2e5, 2e5, 1e6, 1e6, 1.4e5, 1e5, 1e5});
  const BurnTrace b = burn_trace(f);
  EXPECT_EQ(1e6, b.Pmax);
  EXPECT_EQ(1u, b.i0);
  EXPECT_EQ(5u, b.i1);
  expect_close((1.2e5 + 2e5 + 1e6 + 1e6 + 1.4e5) * 0.01, b.IP);
  // Burning from the first sample to the last: the ends are the record's.
  const BurnTrace whole = burn_trace(firing_of({1e6, 2e6, 1e6}));
  EXPECT_EQ(0u, whole.i0);
  EXPECT_EQ(2u, whole.i1);
}

TEST(BurnTrace, APressureThatNeverPassesTheAmbientIsRefused) {
  for (const std::vector<double>& P : {std::vector<double>{1e5, 1e5, 0.9e5},  // gauge, or bar
                                       std::vector<double>{20, 25, 22}}) {
    EXPECT_THROW(burn_trace(firing_of(P)), CaseError);
  }
}

// A pressure that is no absolute chamber pressure is refused before its reduction, naming the
// cause and the option that fixes it: a negative sample (one at -1e9 Pa among good ones), a
// constant, a level before ignition far below pa (a gauge pressure read as absolute, 2 kPa at
// rest under a 1 bar pa), a channel whose change is its noise (1 bar +- 0.2 bar from one sample
// to the next, a burn nowhere).
TEST(BurnTrace, APressureThatIsNoAbsoluteChamberPressureIsRefused) {
  const auto burn = [](double rest, double peak, double wobble) {
    std::vector<double> P;
    for (int k = 0; k < 20; ++k) P.push_back(rest + (k % 2 ? wobble : -wobble));
    for (int k = 0; k < 30; ++k) P.push_back(peak + (k % 2 ? wobble : -wobble));
    for (int k = 0; k < 5; ++k) P.push_back(rest);
    return P;
  };
  std::vector<double> spike = burn(1e5, 2e6, 1e3);
  spike[30] = -1e9;
  struct Case {
    const char* what;
    std::vector<double> P;
    const char* says;
    const char* option;
  };
  const Case cases[] = {
      {"negative", spike, "negativa na linha 31 (-1000000000 Pa)", "--pressao-relativa"},
      {"constant", std::vector<double>(60, 3e6), "constante (3000000 Pa", "--pressao"},
      {"gauge", burn(2e3, 2e6, 1e3), "antes da ignicao e de", "--pressao-relativa"},
      {"noise", burn(1e5, 1e5, 2e4), "dentro do ruido do canal", "--unidade-pressao"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      burn_trace(firing_of(c.P));
      ADD_FAILURE() << "no error";
    } catch (const CaseError& e) {
      const std::string line = e.what();
      EXPECT_EQ(0u, line.find("ERRO: ./entrada/registro.txt: ")) << line;
      EXPECT_NE(std::string::npos, line.find(c.says)) << line;
      EXPECT_NE(std::string::npos, line.find(c.option)) << line;
    }
  }
  // A good firing with the same quiet start passes.
  EXPECT_NO_THROW(burn_trace(firing_of(burn(1e5, 2e6, 1e3))));
}

// A constant 20 bar for 50 samples: c* = At IP / M; with M the tube's mass, ds = At P dt /
// (rho c* Ab) = V dt / (T Ab(s)) for the volume V and the burn time T, so the web closes.
TEST(CstarMethod, AConstantPressureBurnsTheWebOfItsMass) {
  std::vector<double> P(52, 2e6);
  P.front() = P.back() = 1e5;
  FiringRecord f = firing_of(P);
  f.in.M = grain_mass(f.grain);
  const BurnTrace b = burn_trace(f);
  const CstarMethod c = cstar_method(f, b);
  const double At = kPi / 4 * 1e-4;
  expect_close(At, c.At);
  expect_close(At * (50 * 2e6 + 2e5) * 0.01 / f.in.M, c.cstar);
  expect_close(0.015, c.web);
  ASSERT_EQ(52u, c.steps.size());
  // The first sample burns the core at the ambient pressure; the next starts from its web.
  const double r0 = At * 1e5 / (1700 * c.cstar * (kPi * 0.02 * 0.1));
  expect_close(r0, c.steps[0].r);
  expect_close(kPi * 0.02 * 0.1 / At, c.steps[0].Kn);
  expect_close(r0 * 0.01, c.steps[1].s);
  expect_close(kPi * (0.02 + 2 * r0 * 0.01) * 0.1, c.steps[1].Ab);
  EXPECT_EQ(0.01, c.steps[1].t);
  // The steps sum a growing area from its start, so the sum runs a little past the web.
  EXPECT_GT(c.closure, 100);
  EXPECT_LT(c.closure, 101.5);
  // Steady: P above 10 bar and s within 0.75 .. 14.25 mm.
  int steady = 0;
  for (const Step& st : c.steps) {
    EXPECT_EQ(st.P > 1e6 && st.s >= 0.00075 && st.s <= 0.01425, st.steady) << st.t;
    steady += st.steady;
  }
  EXPECT_EQ(static_cast<int>(c.steady_P.size()), steady);
  EXPECT_GE(steady, kMinSteadyPoints);
}

TEST(CstarMethod, TooFewSteadyPointsOrAnAmbientSteadyPressureIsRefused) {
  std::vector<double> few(21, 2e6);  // 20 burning samples: the first 5 % of the web is not steady
  few.front() = 1e5;
  FiringRecord f = firing_of(few);
  f.in.M = grain_mass(f.grain);
  try {
    cstar_method(f, burn_trace(f));
    ADD_FAILURE() << "no error";
  } catch (const CaseError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("pontos estaveis")) << e.what();
  }
  // A record of at most 1.2 bar in a case whose pa is 1 bar: the steady part, above 0.6 bar,
  // reaches below the ambient (a gauge pressure read as absolute, say).
  std::vector<double> low(40, 1.2e5);
  low.front() = low.back() = 0.2e5;
  low[20] = 0.7e5;
  f = firing_of(low);
  f.in.M = grain_mass(f.grain);
  try {
    cstar_method(f, burn_trace(f));
    ADD_FAILURE() << "no error";
  } catch (const CaseError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("ambiente")) << e.what();
  }
}

// dt = 0.1 s, P = 0, 2, 6, 6, 6, 2, 0 MPa: Pmax/2 = 3 MPa is crossed at 0.1 + 0.1/4 and at
// 0.4 + 0.3/4; the integral between them is 0.3375 + 1.2 + 0.3375 MPa.s over 0.35 s.
TEST(AverageMethod, CrossingsOfHalfThePeakAreInterpolated) {
  FiringRecord f = firing_of({0, 2e6, 6e6, 6e6, 6e6, 2e6, 0});
  f.dt = 0.1;
  const AverageMethod a = average_method(f, burn_trace(f), 0.014);
  expect_close(0.125, a.t_rise);
  expect_close(0.475, a.t_fall);
  expect_close(0.35, a.t_web);
  expect_close(1.875e6 / 0.35, a.Pmed);
  expect_close(0.014 / 0.35, a.rmed);
  // A record that ends burning: the fall is its last sample.
  FiringRecord open = firing_of({0, 6e6, 6e6});
  open.dt = 0.1;
  expect_close(0.2, average_method(open, burn_trace(open), 0.014).t_fall);
}

// Propellant set 0 at 1 MPa: R = 204 J/(kg.K) to three digits, a molar mass of 40.8 g/mol.
TEST(Products, MolarMassFromTheGasConstant) {
  const Products p = mean_products(0, {1e6, 1e6});
  EXPECT_NEAR(204, p.R, 0.5);
  EXPECT_NEAR(1.64e3, p.T0, 5);
  EXPECT_NEAR(1.05, p.Gamma, 0.005);
  expect_close(8314.462618 / p.R, p.m);
  EXPECT_NEAR(40.8, p.m, 0.15);
}

// YAML 1.1 (PyYAML, which openMotor reads with) takes a float only with a point in its digits
// and a signed exponent; every number still reads back as the same double.
TEST(YamlNumber, EveryNumberIsAYamlFloat) {
  const std::regex yaml_float(R"([-+]?([0-9][0-9_]*)?\.[0-9.]*([eE][-+][0-9]+)?)");
  struct Case {
    double x;
    const char* want;
  };
  const Case cases[] = {
      {1800, "1800.0"},        {1e-5, "1.0e-05"},   {1e6, "1.0e+06"},
      {0.22, "0.22"},          {-0.5, "-0.5"},      {0, "0.0"},
      {2.456e-4, "0.0002456"}, {1.5e-7, "1.5e-07"}, {41.47878905218887, "41.47878905218887"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    const std::string s = yaml_number(c.x);
    EXPECT_EQ(c.want, s);
    EXPECT_TRUE(std::regex_match(s, yaml_float));
    EXPECT_EQ(c.x, std::strtod(s.c_str(), nullptr));
  }
  EXPECT_EQ(".nan", yaml_number(NAN));
  EXPECT_EQ(".inf", yaml_number(INFINITY));
  EXPECT_EQ("-.inf", yaml_number(-INFINITY));
}

}  // namespace

}  // namespace korvel
