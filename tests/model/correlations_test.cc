/*
 * Checks the fits that give Gamma, T0, R and Xc of a propellant as ten-term polynomials in log10
 * of the pressure in Pa. The tests reach them through one table of function pointers, so a test
 * can walk the properties by index or by range. The values are compared at three digits, at nearly
 * full precision and at the constant term alone. Other tests fix what happens outside the
 * propellant table or at a pressure with no usable logarithm, and that both overloads agree.
 */
#include "model/correlations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvel {

namespace {

// Keeps three significant digits by printing and reading back: 1488.43 becomes "1.49e+03" and then
// 1490. strtod gives the double nearest to that decimal, the same one the compiler makes of the
// literal 1.49E+03, so the caller can compare with EXPECT_EQ.
double rounded3(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2e", x);
  return std::strtod(text, nullptr);
}

using Correlation = double (*)(int32_t, double);

// One property under test: its label for failure messages, its function of propellant and
// pressure, and the accessor of its coefficient row.
struct Property {
  const char* name;
  Correlation f;
  const Coefficients& (*row)(int32_t);
};

// clang-format off
const Property kProperties[] = {
    {"Gamma", gamma_correlation, gamma_coefficients},
    {"T0", t0_correlation, t0_coefficients},
    {"R", r_correlation, r_coefficients},
    {"Xc", xc_correlation, xc_coefficients},
};
// clang-format on

TEST(Correlations, CheckTableAtOneAndTenBar) {
  struct Case {
    double P;
    // Index into kProperties, so the order of that table and of the numbers here must change
    // together.
    int property;
    double want[4];
  };
  // clang-format off
  const Case cases[] = {
      {1.0e5, 0, {1.07, 1.10, 1.05, 1.08}}, {1.0e5, 1, {1.49E+03, 1.05E+03, 1.39E+03, 1.57E+03}},
      {1.0e5, 2, {213, 169, 229, 200}},     {1.0e5, 3, {0.306, 0.399, 0.366, 0.222}},
      {1.0e6, 0, {1.05, 1.10, 1.05, 1.06}}, {1.0e6, 1, {1.64E+03, 1.17E+03, 1.46E+03, 1.77E+03}},
      {1.0e6, 2, {204, 162, 225, 187}},     {1.0e6, 3, {0.378, 0.413, 0.400, 0.315}},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (int32_t p = 0; p < 4; ++p) {
      SCOPED_TRACE(testing::Message()
                   << kProperties[c.property].name << " P=" << c.P << " p=" << p);
      EXPECT_EQ(c.want[p], rounded3(kProperties[c.property].f(p, c.P)));
    }
  }
}

// Exact sums of the ten terms at x = 5 and x = 6 (rational arithmetic on the tabulated
// coefficients, rounded once), to catch a wrong digit that three digits would not show.
TEST(Correlations, AgreeWithTheExactPolynomial) {
  struct Case {
    double P;
    int property;
    double want[4];
  };
  // clang-format off
  const Case cases[] = {
      {1.0e5, 0, {1.0651433426513677, 1.1003419014682549, 1.0542621979990656, 1.0837363533777129}},
      {1.0e5, 1, {1488.42889622855, 1052.8967089802027, 1390.0156645160168, 1566.1643265888561}},
      {1.0e5, 2, {213.14494475905894, 168.60494235157967, 229.07687233365141, 199.6006547359284}},
      {1.0e5,
       3,
       {0.30570909159905568, 0.39893718738676398, 0.36633304680685796, 0.22192701154745009}},
      {1.0e6, 0, {1.0511099522118457, 1.099816617788747, 1.0483738447510405, 1.06102486024065}},
      {1.0e6, 1, {1635.481149315834, 1165.4331588745117, 1457.9131860733032, 1765.3555768728256}},
      {1.0e6, 2, {203.60578441689722, 161.54881286621094, 224.5362731218338, 187.16583931446075}},
      {1.0e6,
       3,
       {0.37796085234731436, 0.41290871985256672, 0.40007658081594855, 0.31489958520978689}},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (int32_t p = 0; p < 4; ++p) {
      SCOPED_TRACE(testing::Message()
                   << kProperties[c.property].name << " P=" << c.P << " p=" << p);
      // The tolerance is relative, about 1.5e-9 K for a T0 near 1488 K, which leaves room only for
      // rounding in the sum.
      EXPECT_NEAR(c.want[p], kProperties[c.property].f(p, c.P), 1e-12 * std::fabs(c.want[p]));
    }
  }
}

// log10(1) is 0, so every term but the constant one vanishes and the result must equal it exactly.
// The rows of c0 follow the order of kProperties, the columns the propellants 0 to 3.
TEST(Correlations, OnePascalGivesTheConstantTerm) {
  const double c0[4][4] = {
      {3.0951085090637207, 5.780921936035156, -0.6110431551933289, 2.111311435699463},
      {-13788.8994140625, -181135.953125, -39383.36328125, -2476.449951171875},
      {393.261962890625, -46181.6640625, 6717.326171875, 247.64588928222656},
      {-20.479965209960938, 72.60435485839844, 16.24602699279785, 1.9983717203140259},
  };
  for (int property = 0; property < 4; ++property) {
    for (int32_t p = 0; p < 4; ++p) {
      SCOPED_TRACE(testing::Message() << kProperties[property].name << " p=" << p);
      EXPECT_EQ(c0[property][p], kProperties[property].f(p, 1.0));
    }
  }
}

// Indices just below, just above and well past the four rows give exactly 0. The nozzle tests rely
// on this: an Xc of 0 is how they get a flow without condensed phase.
TEST(Correlations, PropellantOutsideTheTablesGivesZero) {
  for (const Property& property : kProperties) {
    for (int32_t p : {-1, 4, 9}) {
      for (double P : {1.0, 1.0e5, 3.0e6}) {
        SCOPED_TRACE(testing::Message() << property.name << " p=" << p << " P=" << P);
        EXPECT_EQ(0.0, property.f(p, P));
      }
    }
  }
}

TEST(Correlations, EveryCoefficientIsASinglePrecisionNumber) {
  for (const Property& property : kProperties) {
    for (int32_t p = 0; p < 4; ++p) {
      for (double c : property.row(p)) {
        SCOPED_TRACE(testing::Message() << property.name << " p=" << p << " c=" << c);
        // Going to float and back changes a double unless float can hold it, so a coefficient
        // typed with altered or missing digits is likely to fail here.
        EXPECT_EQ(c, static_cast<double>(static_cast<float>(c)));
      }
    }
  }
}

// A caller may take the logarithm once and hand it to all four functions. The comparison is exact
// because that shortcut must not alter a result even in its last bit.
TEST(Correlations, SharedLogarithmGivesTheSameBits) {
  for (double P : {101425.0, 648626.70713365427, 3.0e6, 1.2}) {
    const Log10P x(P);
    for (int32_t p = 0; p < 4; ++p) {
      SCOPED_TRACE(testing::Message() << "P=" << P << " p=" << p);
      EXPECT_EQ(gamma_correlation(p, P), gamma_correlation(p, x));
      EXPECT_EQ(t0_correlation(p, P), t0_correlation(p, x));
      EXPECT_EQ(r_correlation(p, P), r_correlation(p, x));
      EXPECT_EQ(xc_correlation(p, P), xc_correlation(p, x));
      EXPECT_EQ(xc_correlation(p, P), property_polynomial(xc_coefficients(p), P));
    }
  }
}

// The functions evaluate whatever they are given, so a sensible pressure is the caller's duty. At
// about 3.16 Pa the fit for T0 is already negative, at 0 the logarithm is minus infinity, and at
// -1 it is NaN.
TEST(Correlations, NoRangeCheckOnThePressure) {
  EXPECT_LT(t0_correlation(1, std::pow(10.0, 0.5)), 0.0);
  EXPECT_FALSE(std::isfinite(gamma_correlation(0, 0.0)));
  EXPECT_TRUE(std::isnan(gamma_correlation(0, -1.0)));
}

}  // namespace

}  // namespace korvel
