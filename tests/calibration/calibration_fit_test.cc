#include "calibration/calibration_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "core/errors.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

CalibrationPoints points_of(const std::vector<double>& x, const std::vector<double>& y) {
  CalibrationPoints p;
  p.x = x;
  p.y = y;
  for (std::size_t k = 0; k < x.size(); ++k) p.line.push_back(static_cast<int32_t>(k + 2));
  p.load_unit = "N";
  return p;
}

// Readings 0, 500, ..., 10000 counts of a cell of 0.005 N per count, 50 N full scale, with a
// curvature that bends the top by the given share of full scale, and noise of sd 0.02 N.
CalibrationPoints counts_points(double curvature, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> noise(0.0, 0.02);
  std::vector<double> x, y;
  for (int k = 0; k <= 20; ++k) {
    const double counts = 500.0 * k;
    const double share = counts / 10000;
    x.push_back(counts);
    y.push_back(0.005 * counts + 50 * curvature * share * share + noise(random));
  }
  return points_of(x, y);
}

// F distribution's upper 5 % points from the printed tables (Abramowitz and Stegun, table 26.9).
TEST(FTest, UpperFivePercentPointsOfTheTables) {
  struct Case {
    double f, d1, d2;
  };
  const Case cases[] = {{161.45, 1, 1},  {6.6079, 1, 5}, {4.9646, 1, 10}, {4.1709, 1, 30},
                        {4.1028, 2, 10}, {6.9443, 2, 4}, {3.0984, 3, 20}, {3.8415, 1, 1e6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.d1) + " " + std::to_string(c.d2));
    EXPECT_NEAR(0.05, f_test_p_value(c.f, c.d1, c.d2), 2e-5);
  }
}

// With two degrees of freedom in the numerator the tail is (1 + 2 f / d2)^(-d2 / 2).
TEST(FTest, TwoNumeratorDegreesInClosedForm) {
  for (double d2 : {1.0, 3.0, 7.0, 40.0})
    for (double f : {0.01, 0.7, 3.0, 25.0}) {
      SCOPED_TRACE(std::to_string(d2) + " " + std::to_string(f));
      expect_close(std::pow(1 + 2 * f / d2, -d2 / 2), f_test_p_value(f, 2, d2), 1e-11);
    }
  EXPECT_EQ(1, f_test_p_value(0, 1, 5));
  EXPECT_EQ(1, f_test_p_value(-1, 1, 5));
  EXPECT_EQ(0, f_test_p_value(INFINITY, 1, 5));
  EXPECT_TRUE(std::isnan(f_test_p_value(NAN, 1, 5)));
}

TEST(CalibrationFit, KnownLineWithNoiseGivesItsSlopeBack) {
  const CalibrationFit fit = fit_calibration(counts_points(0, 1), 0, "p.csv");
  EXPECT_TRUE(fit.chosen);
  EXPECT_EQ(1, fit.cal.grau);
  EXPECT_NEAR(0.005, fit.cal.c[1], 0.001 * 0.005);
  EXPECT_NEAR(0.0, fit.cal.c[0], 0.05);
  // 19 degrees of freedom: the residual deviation estimates 0.02 within about a sixth.
  EXPECT_NEAR(0.02, fit.cal.desvio_residual, 0.007);
  EXPECT_EQ(19, fit.cal.graus_de_liberdade);
  expect_close(2.4 * fit.cal.desvio_residual, fit.cal.limite_inferior);
}

TEST(CalibrationFit, CurvedByTwoPercentChoosesDegreeTwo) {
  const CalibrationFit fit = fit_calibration(counts_points(0.02, 2), 0, "p.csv");
  EXPECT_EQ(2, fit.cal.grau);
  EXPECT_LT(fit.degrees[0].p_higher, kSignificance);
  EXPECT_GE(fit.degrees[1].p_higher, kSignificance);
  // F = 0.005 x + 1e-8 x^2 for x in counts; the noise leaves about 6 % of sd on the term.
  EXPECT_NEAR(1e-8, fit.cal.c[2], 0.2e-8);
  // Asked for, the line is kept and the curvature shows in its residuals.
  const CalibrationFit line = fit_calibration(counts_points(0.02, 2), 1, "p.csv");
  EXPECT_FALSE(line.chosen);
  EXPECT_EQ(1, line.cal.grau);
  EXPECT_GT(line.cal.desvio_residual, 3 * 0.02);
}

// Readings with a large offset (a 24-bit converter's counts): the centred fit gives back exact
// polynomials in the readings, the degree they need and no more.
TEST(CalibrationFit, ExactPolynomialsAtALargeOffset) {
  struct Case {
    std::vector<double> c;
    int32_t grau;
  };
  const Case cases[] = {
      {{-1200, 0.0004}, 1}, {{-1300, 0.0005, 3e-11}, 2}, {{-1000, 0.0003, 2e-11, 1e-18}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grau);
    std::vector<double> x, y;
    for (int k = 0; k <= 10; ++k) {
      const double counts = 3e6 + 1e5 * k;
      double F = 0, power = 1;
      for (double ci : c.c) F += ci * power, power *= counts;
      x.push_back(counts);
      y.push_back(F);
    }
    const CalibrationFit fit = fit_calibration(points_of(x, y), 0, "p.csv");
    ASSERT_EQ(c.grau, fit.cal.grau);
    for (std::size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(y[k], fit.fitted[k], 1e-9);
    for (std::size_t i = 1; i < c.c.size(); ++i) expect_close(c.c[i], fit.cal.c[i], 1e-6);
  }
}

// Six points whose residuals from the line F = 2 + 0.01 x are 0.01 times the fourth orthogonal
// polynomial of six equally spaced points (1, -3, 2, 2, -3, 1): no quadratic or cubic term
// takes anything from them. z = (-1, -0.6, -0.2, 0.2, 0.6, 1), so Z'Z = diag(6, 2.8), and the
// residual variance is 0.0028 / 4.
TEST(CalibrationFit, CovarianceAndLoadShiftByHand) {
  CalibrationPoints p =
      points_of({500, 700, 900, 1100, 1300, 1500}, {7.01, 8.97, 11.02, 13.02, 14.97, 17.01});
  p.u = {0.002, 0.004, 0.006, 0.008, 0.010, 0.012};
  const CalibrationFit fit = fit_calibration(p, 0, "p.csv");
  const Calibration& c = fit.cal;
  ASSERT_EQ(1, c.grau);
  EXPECT_NEAR(1.0, fit.degrees[0].p_higher, 1e-6);
  EXPECT_EQ(1000, c.centro);
  EXPECT_EQ(500, c.escala);
  expect_close(12, c.a[0], 1e-12);
  expect_close(5, c.a[1], 1e-12);
  expect_close(2, c.c[0], 1e-12);
  expect_close(0.01, c.c[1], 1e-12);
  const double s2 = 0.0028 / 4;
  expect_close(std::sqrt(s2), c.desvio_residual, 1e-9);
  expect_close(s2 / 6, c.cov[0], 1e-9);
  expect_close(s2 / 2.8, c.cov[3], 1e-9);
  EXPECT_NEAR(0, c.cov[1], 1e-18);
  EXPECT_NEAR(0, c.cov[2], 1e-18);
  // (Z'Z)^-1 Z'u: the mean of u, 0.007, and sum z u / 2.8 = 0.014 / 2.8 = 0.005.
  expect_close(0.007, c.u_cargas[0], 1e-12);
  expect_close(0.005, c.u_cargas[1], 1e-12);
  const double residuals[] = {0.01, -0.03, 0.02, 0.02, -0.03, 0.01};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(residuals[k], fit.residual[k], 1e-13);
  EXPECT_EQ(4, c.graus_de_liberdade);
  EXPECT_EQ(500, c.leitura_minima);
  EXPECT_EQ(1500, c.leitura_maxima);
  EXPECT_EQ(7.01, c.carga_minima);
  EXPECT_EQ(17.01, c.carga_maxima);
  EXPECT_FALSE(c.histerese_medida);
}

// Loads of 0, 10 and 20 N read up and down, the readings coming down 30 and 20 counts higher.
// With the line of slope b, a load's residuals differ by b times the gap between its readings,
// so the hysteresis is -30 b at 10 N and -20 b at 20 N; 0 N is read one way only. By hand:
// mean x 1200, mean F 12, b = Sxy / Sxx = 28000 / 2800650.
TEST(CalibrationFit, HysteresisOfLoadsReadBothWays) {
  CalibrationPoints p = points_of({0, 985, 1990, 2010, 1015}, {0, 10, 20, 20, 10});
  p.mark = {1, 1, 1, -1, -1};
  const CalibrationFit fit = fit_calibration(p, 1, "p.csv");
  const double b = 28000.0 / 2800650.0;
  expect_close(b, fit.cal.c[1], 1e-12);
  ASSERT_EQ(2u, fit.levels.size());
  EXPECT_EQ(10, fit.levels[0].load);
  expect_close(-30 * b, fit.levels[0].hysteresis, 1e-11);
  EXPECT_EQ(20, fit.levels[1].load);
  expect_close(-20 * b, fit.levels[1].hysteresis, 1e-11);
  EXPECT_TRUE(fit.cal.histerese_medida);
  expect_close(-30 * b, fit.cal.histerese, 1e-11);
}

TEST(CalibrationFit, BadPointsAreRefused) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    int32_t grau;
    const char* said;
  };
  const Case cases[] = {
      {"two points", {0, 1}, {0, 1}, 0, "pelo menos 3 pontos (ha 2)"},
      {"degree 2 of three points", {0, 1, 2}, {0, 1, 2}, 2, "o grau 2 pede pelo menos 4 pontos"},
      {"one reading", {5, 5, 5, 5}, {0, 1, 2, 3}, 0, "todas as leituras sao iguais"},
      {"degree 3 of three readings",
       {0, 0, 1, 1, 2},
       {0, 0.1, 1, 1.1, 2},
       3,
       "o grau 3 pede pelo menos 4 leituras diferentes (ha 3)"},
      {"a parabola turning inside the range",
       {-2, -1, 0, 1, 2},
       {4, 1, 0, 1, 4},
       2,
       "o ajuste de grau 2 nao e monotono entre as leituras -2 e 2"},
      {"constant loads", {0, 1, 2, 3}, {1, 1, 1, 1}, 0, "todas as cargas sao iguais (1 N)"},
      {"a NaN reading", {0, NAN, 2, 3}, {0, 1, 2, 3}, 0, "p.csv, linha 3: leitura ou carga"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      fit_calibration(points_of(c.x, c.y), c.grau, "p.csv");
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.said)) << e.what();
    }
  }
}

}  // namespace

}  // namespace korvel
