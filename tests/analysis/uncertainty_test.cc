#include "analysis/uncertainty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "analysis/certification.h"
#include "calibration/calibration_fit.h"
#include "core/constants.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

// A smooth burn: 60 quiet samples, a rise over 30 samples to a single peak of 100 N, a slow
// decline to 70 N and a fall over 40 samples, quiet again; every 5 % crossing lies between
// samples.
std::vector<double> smooth_burn() {
  std::vector<double> F(60, 0.0);
  for (int k = 1; k <= 30; ++k)
    F.push_back(100 * std::pow(std::sin(std::numbers::pi / 2 * k / 30.5), 2));
  for (int k = 1; k <= 200; ++k) F.push_back(100 - 30.0 * k / 200);
  for (int k = 1; k <= 40; ++k)
    F.push_back(70 * std::pow(std::cos(std::numbers::pi / 2 * k / 40.5), 2));
  F.resize(F.size() + 60, 0.0);
  return F;
}

double figure(const Certification& c, int which) {
  const double values[] = {c.It_total, c.Fpk, c.It_window, c.tb, c.Favg};
  return values[which];
}

const Sensitivity& sensitivity(const Sensitivities& s, int which) {
  const Sensitivity* all[] = {&s.Itc, &s.Fpico, &s.It5, &s.tq5, &s.Fmed5};
  return *all[which];
}

double at(const Sensitivity& s, std::size_t j) {
  return j >= s.first && j < s.first + s.g.size() ? s.g[j - s.first] : 0.0;
}

// The sensitivities against central differences of the certification itself, at the samples
// around both crossings, the peak, inside the burn and outside it.
TEST(UncertaintySensitivities, MatchFiniteDifferencesOfTheCertification) {
  const std::vector<double> F = smooth_burn();
  const double dt = 0.01;
  const Certification c = certify(F, dt, 1.0);
  const Sensitivities s = sensitivities(F, dt, c);
  const auto rise = static_cast<std::size_t>(c.i_rise - 1);
  const auto fall = static_cast<std::size_t>(c.i_fall - 1);
  const auto peak = static_cast<std::size_t>(c.i_peak - 1);
  const std::size_t samples[] = {rise - 1, rise, rise + 1, peak,     peak + 50,
                                 fall - 1, fall, fall + 1, fall + 2, 20};
  const char* names[] = {"Itc", "Fpico", "It5", "tq5", "Fmed5"};
  const double h = 1e-5;
  for (int which = 0; which < 5; ++which) {
    const Sensitivity& g = sensitivity(s, which);
    double largest = 0;
    for (double v : g.g) largest = std::max(largest, std::fabs(v));
    for (std::size_t j : samples) {
      SCOPED_TRACE(std::string(names[which]) + " at sample " + std::to_string(j));
      std::vector<double> up = F, down = F;
      up[j] += h;
      down[j] -= h;
      const double fd =
          (figure(certify(up, dt, 1.0), which) - figure(certify(down, dt, 1.0), which)) / (2 * h);
      EXPECT_NEAR(fd, at(g, j), 1e-6 * largest);
    }
  }
}

TEST(UncertaintySensitivities, CorrelatedSumIsTheDoubleSum) {
  Sensitivity s;
  s.first = 3;
  s.g = {0.5, -1, 2, 0, 0.25, 3};
  for (double rho : {0.0, 0.5, -0.7, 0.99}) {
    SCOPED_TRACE(rho);
    double sum = 0;
    for (std::size_t j = 0; j < s.g.size(); ++j)
      for (std::size_t k = 0; k < s.g.size(); ++k)
        sum += s.g[j] * s.g[k] *
               std::pow(rho, std::abs(static_cast<double>(j) - static_cast<double>(k)));
    expect_close(sum, correlated_sum_of_squares(s, rho), 1e-13);
  }
}

UncertaintyInputs stated_inputs() {
  UncertaintyInputs in;
  in.given = true;
  in.ruido = 0.5;
  in.rho = 0.6;
  in.u_tara = 0.02;
  in.resolucao = 0.01;
  in.relogio = 100;
  in.u_massa = 1;
  in.u_carga = 0.5;
  return in;
}

// Five quiet samples, 25 N, twenty of 50 N, 25 N, five quiet ones.
std::vector<double> small_burn() {
  std::vector<double> F(5, 0.0);
  F.push_back(25);
  F.resize(F.size() + 20, 50.0);
  F.push_back(25);
  F.resize(F.size() + 5, 0.0);
  return F;
}

// small_burn, 0.01 s apart. The whole curve runs from sample 5 to sample 28 (0-based 4 .. 27):
// trapezoid weights dt/2 at its ends and dt between, 23 dt in all, sum of squares 22.5 dt^2;
// Itc = 1050 dt = 10.5 N.s; the peak is the first 50 N.
TEST(UncertaintyBudget, ContributionsByHand) {
  const std::vector<double> F = small_burn();
  const double dt = 0.01, M = 0.01;
  const UncertaintyInputs in = stated_inputs();
  const Certification c = certify(F, dt, M);
  ASSERT_EQ(10.5, c.It_total);
  const Uncertainty u = uncertainty_budget(F, dt, M, c, in);
  ASSERT_TRUE(u.present);
  EXPECT_EQ((std::vector<std::string>{"ruido", "zero", "escala", "resolucao", "relogio", "massa"}),
            u.sources);
  double S = 0;  // sum of g_j g_k rho^|j-k| over the whole curve
  for (int j = 4; j <= 27; ++j)
    for (int k = 4; k <= 27; ++k) {
      const double gj = (j == 4 || j == 27 ? 0.5 : 1) * dt;
      const double gk = (k == 4 || k == 27 ? 0.5 : 1) * dt;
      S += gj * gk * std::pow(0.6, std::abs(j - k));
    }
  const double Itc[] = {0.5 * std::sqrt(S), 0.02 * 23 * dt,
                        0.005 * 10.5,       0.01 / std::sqrt(12.0) * dt * std::sqrt(22.5),
                        100e-6 * 10.5,      0};
  double squares = 0;
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(u.sources[static_cast<std::size_t>(k)]);
    expect_close(Itc[k], u.Itc.parts[static_cast<std::size_t>(k)], 1e-12);
    squares += Itc[k] * Itc[k];
  }
  expect_close(std::sqrt(squares), u.Itc.u, 1e-12);
  expect_close(2 * std::sqrt(squares), u.Itc.U, 1e-12);
  // Is = Itc / (M go): the same parts over M go, and the mass, 1 g of 10 g, 10 % of Is.
  ASSERT_TRUE(u.has_Is);
  const double Is = 10.5 / (M * kGo);
  for (int k = 0; k < 5; ++k)
    expect_close(Itc[k] / (M * kGo), u.Is.parts[static_cast<std::size_t>(k)], 1e-12);
  expect_close(0.1 * Is, u.Is.parts[5], 1e-12);
  // The peak is one sample: its noise, zero, scale and resolution alone.
  const std::vector<double> Fpico = {0.5, 0.02, 0.005 * 50, 0.01 / std::sqrt(12.0), 0, 0};
  for (int k = 0; k < 6; ++k)
    expect_close(Fpico[k], u.Fpico.parts[static_cast<std::size_t>(k)], 1e-12);
  // A scale moves the level with the curve: the crossings stay. The clock stretches tq5 and
  // leaves Fmed5.
  EXPECT_NEAR(0, u.tq5.parts[2], 1e-15);
  expect_close(100e-6 * c.tb, u.tq5.parts[4], 1e-12);
  EXPECT_EQ(0, u.Fmed5.parts[4]);
  expect_close(0.005 * c.Favg, u.Fmed5.parts[2], 1e-9);
  // U is about 0.14 N.s: 10.36 .. 10.64 N.s, all of it in D, (10, 20].
  EXPECT_EQ("D", u.classe);
  EXPECT_TRUE(u.class_certain);
}

// A source not known (NaN: "nao informada") is left out of the figures it moves, whose U is then
// partial and names it; the others keep their parts. The scale moves every force figure but tq5
// (the crossings of a scaled curve stay); the mass moves Is alone; the noise, the zero and the
// resolution every figure. The clock, when not given, is a quartz clock's 100 ppm, assumed: no
// figure is partial for it, and Itc's part is 100e-6 Itc as by hand. A partial U of Itc that
// stays within one class tells nothing of it: class "-", not certain.
TEST(UncertaintyBudget, ASourceNotKnownLeavesItsFiguresPartial) {
  const std::vector<double> F = small_burn();
  const double dt = 0.01, M = 0.01;
  const Certification c = certify(F, dt, M);
  const Uncertainty whole = uncertainty_budget(F, dt, M, c, stated_inputs());
  using Inputs = UncertaintyInputs;
  struct Case {
    const char* source;
    double Inputs::*value;
    std::vector<const char*> partial;  // the figures it leaves partial
  };
  const std::vector<const char*> all = {"Itc", "Fpico", "Fmed5", "tq5", "Is"};
  const Case cases[] = {
      {"escala", &Inputs::u_carga, {"Itc", "Fpico", "Fmed5", "Is"}},
      {"massa", &Inputs::u_massa, {"Is"}},
      {"ruido", &Inputs::ruido, all},
      {"ruido", &Inputs::rho, all},
      {"zero", &Inputs::u_tara, all},
      {"resolucao", &Inputs::resolucao, all},
      {"relogio", &Inputs::relogio, {}},
  };
  struct Figure {
    const char* name;
    FigureUncertainty Uncertainty::*f;
  };
  const Figure figures[] = {{"Itc", &Uncertainty::Itc},
                            {"Fpico", &Uncertainty::Fpico},
                            {"Fmed5", &Uncertainty::Fmed5},
                            {"tq5", &Uncertainty::tq5},
                            {"Is", &Uncertainty::Is}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.source);
    Inputs in = stated_inputs();
    in.*k.value = NAN;
    const Uncertainty u = uncertainty_budget(F, dt, M, c, in);
    std::size_t at = 0;
    while (u.sources[at] != k.source) ++at;
    for (const Figure& g : figures) {
      SCOPED_TRACE(g.name);
      const FigureUncertainty &f = u.*g.f, &w = whole.*g.f;
      bool partial = false;
      for (const char* name : k.partial) partial = partial || std::string(name) == g.name;
      EXPECT_EQ(partial, f.partial());
      if (partial) {
        EXPECT_EQ(std::vector<std::string>{k.source}, f.missing);
        EXPECT_TRUE(std::isnan(f.parts[at]));
        expect_close(std::sqrt(w.u * w.u - w.parts[at] * w.parts[at]), f.u, 1e-9);
      } else if (std::string(k.source) != "relogio") {
        EXPECT_EQ(0, f.parts[at]);
      }
      for (std::size_t j = 0; j < u.sources.size(); ++j) {
        if (j != at) {
          EXPECT_EQ(w.parts[j], f.parts[j]) << u.sources[j];
        }
      }
    }
    if (std::string(k.source) == "relogio") {
      EXPECT_TRUE(u.clock_assumed);
      expect_close(100e-6 * 10.5, u.Itc.parts[at], 1e-12);
      expect_close(100e-6 * c.tb, u.tq5.parts[at], 1e-12);
    }
    EXPECT_EQ(u.Itc.partial() ? "-" : "D", u.classe);
  }
}

// What sampling at the longest interval h of the source may miss, for a half sine of A = 100 N
// over T = 1 s written at 1 kHz from samples h = 5 ms apart: the trapezoids at h fall short of
// its integral 2 A T / pi by 2 A T / pi - A h cot(pi h / (2 T)) (the sum of the sines in closed
// form), which the bound matches within 1 %; its crest, of curvature A (pi / T)^2, may stand
// A (pi / T)^2 h^2 / 8 above samples h apart, matched within 0.1 %. Without the source's clock
// there is no bound.
TEST(UncertaintyBudget, WhatTheSamplingMayMiss) {
  const double A = 100, T = 1, dt = 0.001, h = 0.005;
  std::vector<double> F(200, 0.0);
  for (int k = 0; k <= 1000; ++k) F.push_back(A * std::sin(std::numbers::pi * k * dt / T));
  F.resize(F.size() + 200, 0.0);
  const Certification c = certify(F, dt, 1);
  UncertaintyInputs in = stated_inputs();
  EXPECT_TRUE(std::isnan(uncertainty_budget(F, dt, 1, c, in).Itc.bound));
  in.taxa_minima = 1 / h;
  const Uncertainty u = uncertainty_budget(F, dt, 1, c, in);
  const double missed =
      2 * A * T / std::numbers::pi - A * h / std::tan(std::numbers::pi * h / (2 * T));
  EXPECT_NEAR(1.0, u.Itc.bound / missed, 0.01) << u.Itc.bound << " " << missed;
  const double crest = A * (std::numbers::pi / T) * (std::numbers::pi / T) * h * h / 8;
  EXPECT_NEAR(1.0, u.Fpico.bound / crest, 0.001) << u.Fpico.bound << " " << crest;
  EXPECT_EQ(h, u.h_sampling);
}

// With a straight-line calibration F + tara = a0 + a1 z, every force is (z - z0) a1 from the
// tare's reading z0: the offset a0 and its variance do nothing, the slope's variance gives
// u = Itc sqrt(cov11) / a1, the loads' shift b1 gives Itc |b1| / a1.
TEST(UncertaintyBudget, StraightCalibrationByHand) {
  const std::vector<double> F = small_burn();
  UncertaintyInputs in;
  in.given = in.calibrated = true;
  in.tara = 12;
  in.cal.grau = 1;
  in.cal.centro = 1000;
  in.cal.escala = 500;
  in.cal.a = {40, 80};
  in.cal.cov = {9, 0.5, 0.5, 0.04};
  in.cal.u_cargas = {3, -0.1};
  const Certification c = certify(F, 0.01, 1);
  const Uncertainty u = uncertainty_budget(F, 0.01, 1, c, in);
  EXPECT_EQ((std::vector<std::string>{"ruido", "zero", "calibracao", "cargas", "resolucao",
                                      "relogio", "massa"}),
            u.sources);
  expect_close(10.5 * 0.2 / 80, u.Itc.parts[2], 1e-12);
  expect_close(10.5 * 0.1 / 80, u.Itc.parts[3], 1e-12);
  expect_close(50 * 0.2 / 80, u.Fpico.parts[2], 1e-12);
  EXPECT_NEAR(0, u.tq5.parts[2], 1e-15);
  EXPECT_EQ(0, u.Itc.parts[0]);
}

TEST(UncertaintyBudget, ClassAcrossItsBounds) {
  struct Case {
    double Itc, U;
    const char* classe;
    bool certain;
  };
  const Case cases[] = {
      {60, 1, "F", true},          {79.5, 0.5, "F", true},  {79.5, 0.6, "F/G", false},
      {80.2, 0.5, "F/G", false},   {100, 30, "F/G", false}, {100, 70, "E/H", false},
      {0.2, 0.5, "-/1/2A", false}, {NAN, 1, "-", false},    {60, NAN, "-", false},
      {60, 0, "F", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Itc) + " " + std::to_string(c.U));
    bool certain = !c.certain;
    EXPECT_EQ(c.classe, class_across(c.Itc, c.U, certain));
    EXPECT_EQ(c.certain, certain);
  }
}

// Without a burn there is nothing to propagate.
TEST(UncertaintyBudget, NoBurnGivesNaN) {
  const std::vector<double> F(50, 0.0);
  const Uncertainty u = uncertainty_budget(F, 0.01, 1, certify(F, 0.01, 1), stated_inputs());
  EXPECT_TRUE(u.present);
  EXPECT_TRUE(std::isnan(u.Itc.U));
  EXPECT_EQ("-", u.classe);
}

// The true curve of the Monte Carlo tests: 0.5 s quiet, a rise over 50 ms to 120 N, a regressive
// burn to 80 N over 1.8 s, a tail-off over 100 ms, 0.6 s quiet; 1000 Hz.
std::vector<double> true_curve() {
  std::vector<double> f;
  for (int i = 0; i < 3000; ++i) {
    const double t = i / 1000.0;
    double F = 0;
    if (t > 0.5 && t <= 0.55)
      F = 120 * (t - 0.5) / 0.05;
    else if (t > 0.55 && t <= 2.35)
      F = 120 - 40 * (t - 0.55) / 1.8;
    else if (t > 2.35 && t < 2.45)
      F = 80 * (2.45 - t) / 0.1;
    f.push_back(F);
  }
  return f;
}

// What the run does to a record before certifying it: forces below Fzero become 0.
void threshold(std::vector<double>& F, double Fzero) {
  for (double& x : F)
    if (x < Fzero) x = 0;
}

// A record of the true curve with a scale error of relative sd scale, a zero error of sd zero
// and first-order autoregressive noise of sd sigma and lag-one correlation rho (white for rho 0),
// its draws taken from normal over random; then thresholded at Fzero.
std::vector<double> noisy_record(std::mt19937_64& random, std::normal_distribution<double>& normal,
                                 double sigma, double rho, double scale, double zero,
                                 double Fzero) {
  const double e = scale * normal(random), z = zero * normal(random);
  double noise = sigma * normal(random);
  std::vector<double> F = true_curve();
  for (double& x : F) {
    x = x * (1 + e) + z + noise;
    noise = rho * noise + sigma * std::sqrt(1 - rho * rho) * normal(random);
  }
  threshold(F, Fzero);
  return F;
}

// The budget's inputs that state the sources noisy_record draws from: the noise's sd and lag-one
// correlation, the zero's sd and the scale's relative sd in per cent.
UncertaintyInputs stated_sources(double sigma, double rho, double scale, double zero) {
  UncertaintyInputs in;
  in.given = true;
  in.ruido = sigma;
  in.rho = rho;
  in.u_tara = zero;
  in.u_carga = 100 * scale;
  return in;
}

struct Spread {
  double sd;       // of the impulses about the true one
  double mean_u;   // root mean square of the budgets' combined uncertainty
  double covered;  // share of the records whose Itc +- U holds the true impulse
  double naive_u;  // the same budgets with the noise taken as uncorrelated
};

// Records of the true curve with a scale error, a zero error and first-order autoregressive
// noise of sd sigma and lag-one correlation rho, each certified and given its budget.
Spread impulse_spread(double sigma, double rho, double scale, double zero, uint64_t seed) {
  const double dt = 0.001, Fzero = 4 * sigma;
  std::vector<double> truth = true_curve();
  threshold(truth, Fzero);
  const double Itc_true = certify(truth, dt, 1).It_total;
  const UncertaintyInputs in = stated_sources(sigma, rho, scale, zero);
  UncertaintyInputs naive = in;
  naive.rho = 0;
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  const int trials = 400;
  double squares = 0, u2 = 0, naive2 = 0;
  int covered = 0;
  for (int k = 0; k < trials; ++k) {
    const std::vector<double> F = noisy_record(random, normal, sigma, rho, scale, zero, Fzero);
    const Certification c = certify(F, dt, 1);
    const Uncertainty u = uncertainty_budget(F, dt, 1, c, in);
    squares += (c.It_total - Itc_true) * (c.It_total - Itc_true);
    u2 += u.Itc.u * u.Itc.u;
    naive2 += std::pow(uncertainty_budget(F, dt, 1, c, naive).Itc.u, 2);
    if (std::fabs(c.It_total - Itc_true) <= u.Itc.U) ++covered;
  }
  return {std::sqrt(squares / trials), std::sqrt(u2 / trials),
          static_cast<double>(covered) / trials, std::sqrt(naive2 / trials)};
}

// The Monte Carlo propagation (GUM Supplement 1) against the first-order budget: the spread of
// the impulses agrees with the combined uncertainty within 25 %, and Itc +- U holds the true
// impulse in about 95 % of the records (400 records: 95 % +- 1.1 %). With correlated noise the
// budget that took it as white would fall short by far more.
TEST(UncertaintyMonteCarlo, ImpulseSpreadMatchesTheBudget) {
  struct Case {
    const char* what;
    double sigma, rho, scale, zero;
    bool noise_dominates;
  };
  const Case cases[] = {
      {"white noise", 2.0, 0.0, 0.001, 0.05, false},
      {"correlated noise", 2.0, 0.9, 0.001, 0.05, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Spread s = impulse_spread(c.sigma, c.rho, c.scale, c.zero, 11);
    EXPECT_NEAR(1.0, s.sd / s.mean_u, 0.25) << s.sd << " " << s.mean_u;
    EXPECT_GE(s.covered, 0.91);
    EXPECT_LE(s.covered, 0.99);
    if (c.noise_dominates) {
      EXPECT_LT(s.naive_u / s.sd, 0.75);
    }
  }
}

// The figures of a Monte Carlo run of records of the true curve, each against the truth.
struct FigureSpread {
  const char* name;
  double sd = 0;       // of the figure about the true one
  double bias = 0;     // mean of the figure less the true one
  double mean_u = 0;   // root mean square of the budgets' combined uncertainty
  double covered = 0;  // share of the records whose figure +- U holds the true one
  double flagged = 0;  // share of the records whose budget marks the figure not linear
};

// trials records of the true curve, each with white or first-order autoregressive noise of sd
// sigma and lag-one correlation rho, a scale error of relative sd scale and a zero error of sd
// zero; each certified (propellant mass 1 kg) and given its budget; every figure's spread.
std::vector<FigureSpread> figure_spreads(double sigma, double rho, double scale, double zero,
                                         int trials, uint64_t seed) {
  const double dt = 0.001, Fzero = 4 * sigma, M = 1;
  std::vector<double> truth = true_curve();
  threshold(truth, Fzero);
  const Certification t = certify(truth, dt, M);
  const UncertaintyInputs in = stated_sources(sigma, rho, scale, zero);
  struct Figure {
    const char* name;
    double Certification::*value;
    FigureUncertainty Uncertainty::*u;
  };
  const Figure figures[] = {{"Itc", &Certification::It_total, &Uncertainty::Itc},
                            {"Fpico", &Certification::Fpk, &Uncertainty::Fpico},
                            {"Fmed5", &Certification::Favg, &Uncertainty::Fmed5},
                            {"tq5", &Certification::tb, &Uncertainty::tq5},
                            {"Is", &Certification::Is, &Uncertainty::Is}};
  std::vector<FigureSpread> out;
  for (const Figure& f : figures) out.push_back({f.name});
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  for (int k = 0; k < trials; ++k) {
    const std::vector<double> F = noisy_record(random, normal, sigma, rho, scale, zero, Fzero);
    const Certification c = certify(F, dt, M);
    const Uncertainty u = uncertainty_budget(F, dt, M, c, in);
    for (std::size_t j = 0; j < out.size(); ++j) {
      const double d = c.*figures[j].value - t.*figures[j].value;
      const FigureUncertainty& b = u.*figures[j].u;
      out[j].sd += d * d;
      out[j].bias += d;
      out[j].mean_u += b.u * b.u;
      if (std::fabs(d) <= b.U) out[j].covered += 1;
      if (b.nonlinear) out[j].flagged += 1;
    }
  }
  for (FigureSpread& f : out) {
    f.sd = std::sqrt(f.sd / trials);
    f.bias /= trials;
    f.mean_u = std::sqrt(f.mean_u / trials);
    f.covered /= trials;
    f.flagged /= trials;
  }
  return out;
}

// Every figure's spread over 1600 records against its first-order budget, where the budget is
// linear in its sources: the sample standard deviation of n normal values has a relative
// standard error of 1/sqrt(2 (n - 1)), 1.77 % for 1600, so the ratio of the spread to the
// budget's u must lie within 3 of them, 5.3 %; and figure +- U (k = 2, 95.45 % for a normal
// figure) holds the truth in a share of the records whose standard error is
// sqrt(0.9545 0.0455 / 1600) = 0.52 %, within 3 of them, 1.6 %. The rows: white noise alone
// (its term the whole budget: the row the scale used to hide), correlated noise with a scale and
// a zero error, and noise small beside the curve's step from sample to sample at the peak
// (0.022 N) and at the 5 % crossings, where the peak, tq5 and Fmed5 are linear in it too. In the
// first two rows the noise of 2 N is far above that step: the largest sample is then the largest
// of the dozens near the peak, not the peak moved by one sample's noise, and the crossings jump
// from one pair of samples to another, so only Itc and Is (linear whatever the noise) are
// checked there; the budget says so.
TEST(UncertaintyMonteCarlo, EveryFigureSpreadMatchesItsBudget) {
  struct Case {
    const char* what;
    double sigma, rho, scale, zero;
    std::vector<std::string> linear;  // the figures checked
  };
  const Case cases[] = {
      {"white noise alone", 2.0, 0.0, 0.0, 0.0, {"Itc", "Is"}},
      {"correlated noise, scale and zero", 2.0, 0.9, 0.001, 0.05, {"Itc", "Is"}},
      {"small white noise", 0.003, 0.0, 0.0, 0.0, {"Itc", "Fpico", "Fmed5", "tq5", "Is"}},
      {"small noise with a scale", 0.003, 0.5, 0.001, 0.0, {"Itc", "Fpico", "Fmed5", "tq5", "Is"}},
  };
  const int trials = 1600;
  const double spread_tolerance = 3 / std::sqrt(2.0 * (trials - 1));
  const double cover_tolerance = 3 * std::sqrt(0.9545 * 0.0455 / trials);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const FigureSpread& f : figure_spreads(c.sigma, c.rho, c.scale, c.zero, trials, 23)) {
      if (std::find(c.linear.begin(), c.linear.end(), f.name) == c.linear.end()) continue;
      SCOPED_TRACE(f.name);
      EXPECT_NEAR(1.0, f.sd / f.mean_u, spread_tolerance) << f.sd << " " << f.mean_u;
      EXPECT_NEAR(0.9545, f.covered, cover_tolerance);
      EXPECT_LT(std::fabs(f.bias), 3 * f.sd / std::sqrt(trials)) << f.bias;
    }
  }
}

// Where the noise is far above the curve's step at the peak (2 N against 0.022 N), the largest
// sample lies above the peak by more than the budget's U: the peak's uncertainty is not linear
// in the noise there, and the budgets mark it so (other samples lie within two ruido below the
// peak: in all but a few of the records), as they mark tq5 and Fmed5 (samples within two ruido
// of the 5 % level of 6 N, on a fall of 0.8 N per sample: in most, since the threshold Fzero =
// 8 N of the run empties that stretch in about a tenth of them). With noise of 0.003 N, the next
// sample below the peak is 0.022 N +- 0.0042 N lower, passing 0.006 N in 1 record of 10^4 (3.8
// standard deviations), and none lies near the level: none is marked, and the peak's bias is within
// the sampling error of its mean (3 sd / sqrt(400)).
TEST(UncertaintyMonteCarlo, ThePeakIsNotLinearInLargeNoise) {
  const std::vector<FigureSpread> large = figure_spreads(2.0, 0.0, 0.0, 0.0, 400, 29);
  const std::vector<FigureSpread> small = figure_spreads(0.003, 0.0, 0.0, 0.0, 400, 29);
  const FigureSpread &peak = large[1], &quiet_peak = small[1];  // [1]: Fpico
  EXPECT_GT(peak.bias, 2 * peak.mean_u);
  EXPECT_LT(std::fabs(quiet_peak.bias), 3 * quiet_peak.sd / std::sqrt(400.0));
  EXPECT_GE(peak.flagged, 0.99);
  for (std::size_t j : {1u, 2u, 3u}) {  // Fpico, Fmed5, tq5
    SCOPED_TRACE(large[j].name);
    EXPECT_GE(large[j].flagged, 0.8);
    EXPECT_EQ(0.0, small[j].flagged);
  }
  for (std::size_t j : {0u, 4u}) EXPECT_EQ(0.0, large[j].flagged);  // Itc, Is
}

// One true record of readings converted through calibrations fitted to loads with noise of sd
// 0.05 N and all off together by 0.02 % of their size: the spread of the tared impulses against
// the budget's calibration and loads.
TEST(UncertaintyMonteCarlo, CalibrationSpreadMatchesTheBudget) {
  const double dt = 0.001;
  auto reading = [](double F) { return 1e5 + F / 0.002; };  // the cell
  std::vector<double> x;
  for (double f : true_curve()) x.push_back(reading(f));
  const double Itc_true = certify(true_curve(), dt, 1).It_total;
  std::mt19937_64 random(5);
  std::normal_distribution<double> normal(0.0, 1.0);
  const int trials = 400;
  double squares = 0, u2 = 0;
  int covered = 0;
  for (int k = 0; k < trials; ++k) {
    CalibrationPoints p;
    const double shared = normal(random);
    for (int j = 0; j <= 10; ++j) {
      const double load = 20.0 * j;
      p.x.push_back(reading(load));
      p.u.push_back(2e-4 * load);
      p.y.push_back(load + 0.05 * normal(random) + shared * p.u.back());
      p.line.push_back(j + 2);
    }
    UncertaintyInputs in;
    in.given = in.calibrated = true;
    in.cal = fit_calibration(p, 1, "p.csv").cal;
    std::vector<double> F = x;
    for (double& v : F) v = calibrated_force(in.cal, v);
    in.tara = F[0];  // the quiet baseline reads one value
    for (double& v : F) v -= in.tara;
    const Certification c = certify(F, dt, 1);
    const Uncertainty u = uncertainty_budget(F, dt, 1, c, in);
    squares += (c.It_total - Itc_true) * (c.It_total - Itc_true);
    u2 += u.Itc.u * u.Itc.u;
    if (std::fabs(c.It_total - Itc_true) <= u.Itc.U) ++covered;
  }
  const double sd = std::sqrt(squares / trials), mean_u = std::sqrt(u2 / trials);
  EXPECT_NEAR(1.0, sd / mean_u, 0.25) << sd << " " << mean_u;
  EXPECT_GE(static_cast<double>(covered) / trials, 0.91);
  EXPECT_LE(static_cast<double>(covered) / trials, 0.99);
}

}  // namespace

}  // namespace korvel
