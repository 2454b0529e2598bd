#include "burnrate/law_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace korvel {

namespace {

constexpr double kPi = 3.141592653589793;

// A firing of a BATES grain burnt from r = a P^n [m/s, Pa], its pressure quasi-steady at
// (Kn rho a c*)^(1/(1-n)), integrated in steps of 1e-5 s and sampled at 1 kHz, 20 quiet samples
// at pa before and after; the pressure then multiplied by (1 + drift t/T) over the burn (a throat
// that closes, heat that is not lost: anything that is not Kn) and given a Gaussian noise of sd
// noise (a fixed sequence of Box-Muller pairs from a small generator).
FiringRecord burnt_firing(const Grain& g, double Dg, double a, double n, double drift,
                          double noise) {
  const double At = kPi / 4 * Dg * Dg, cstar = 900, pa = 1e5, dt = 1e-3;
  const double web = std::fmin((g.D - g.d0) / 2, g.L0 / 2);  // free faces
  const auto area = [&g](double s) {
    const double d = g.d0 + 2 * s;
    return g.N * (kPi * d * (g.L0 - 2 * s) + 2 * kPi / 4 * (g.D * g.D - d * d));
  };
  std::vector<double> P(20, pa);
  double s = 0;
  std::vector<double> burn;
  while (s < web) {
    burn.push_back(std::pow(area(s) / At * g.rho * a * cstar, 1 / (1 - n)));
    for (int j = 0; j < 100 && s < web; ++j) {
      const double p = std::pow(area(s) / At * g.rho * a * cstar, 1 / (1 - n));
      s += a * std::pow(p, n) * 1e-5;
    }
  }
  uint64_t state = 12345;
  const auto uniform = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
  };
  for (std::size_t k = 0; k < burn.size(); ++k) {
    const double t = static_cast<double>(k) / static_cast<double>(burn.size());
    const double gauss = std::sqrt(-2 * std::log(uniform())) * std::cos(2 * kPi * uniform());
    P.push_back(burn[k] * (1 + drift * t) + noise * gauss);
  }
  P.insert(P.end(), 20, pa);
  FiringRecord f;
  f.in.pa = pa;
  f.in.Dg = Dg;
  f.in.w = 1000;
  f.in.original = "registro.txt";
  f.dt = dt;
  f.grain = g;
  f.in.M = grain_mass(g);
  f.P = std::move(P);
  return f;
}

FiringResult reduced(const FiringRecord& f) {
  FiringResult r;
  r.firing = f;
  r.trace = burn_trace(r.firing);
  r.cstar = cstar_method(r.firing, r.trace);
  r.average = average_method(r.firing, r.trace, r.cstar.web);
  return r;
}

// KNSB-like law a = 5.13 mm/s at 1 MPa, n = 0.22, in SI.
const double kA = 5.13e-3 / std::pow(1e6, 0.22);

// Pressures that follow Kn give their law and no flag, even where Kn moves only a few percent
// (a near-neutral grain, 44 x 28 x 80 mm: Ab moves 2.7 % between 5 % and 95 % of its web) and
// with a noise of 10 kPa; the law run forward comes within 1 % of them.
TEST(CheckLaw, APressureThatFollowsItsKnIsNotFlagged) {
  struct Case {
    const char* name;
    Grain g;
    double Dg;
  };
  const Case cases[] = {
      {"two 44 x 16 x 70 mm", {2, 0.044, 0.016, 0.07, 1800, 0}, 0.008},
      {"near neutral", {2, 0.044, 0.028, 0.08, 1800, 0}, 0.007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FiringResult r = reduced(burnt_firing(c.g, c.Dg, kA, 0.22, 0, 1e4));
    const LawCheck check = check_law(r);
    EXPECT_TRUE(check.determined()) << (check.reasons.empty() ? "" : check.reasons[0]);
    // The noise pulls the fitted n toward 1 by (1 - R^2)(1 - n): 0.027 where Kn moves 2.7 %;
    // the uncertainty the data support, expanded (k = 2), covers it.
    EXPECT_NEAR(0.22, r.cstar.fit.n, 0.03);
    EXPECT_LE(std::fabs(r.cstar.fit.n - 0.22), 2 * check.u_n);
    EXPECT_GT(check.explained, 0.9);
    EXPECT_LT(check.u_n, 0.05);
    EXPECT_LT(check.forward_rms, 1);
    EXPECT_GT(check.Kn_max / check.Kn_min, 1.02);
  }
}

// The same grains with their pressures rising 40 % over the burn from something other than Kn:
// n comes out near 1, and the check says that Kn does not explain the pressure, that u(n) is
// large (the residuals follow the drift: neighbours correlated, few independent samples) and
// that the law run forward misses the pressure.
TEST(CheckLaw, APressureThatKnDoesNotExplainIsFlagged) {
  const Grain near_neutral{2, 0.044, 0.016, 0.074, 1800, 0};
  const FiringResult r = reduced(burnt_firing(near_neutral, 0.0075, kA, 0.22, 0.4, 1e4));
  const LawCheck check = check_law(r);
  EXPECT_FALSE(check.determined());
  EXPECT_GT(r.cstar.fit.n, 0.6);
  EXPECT_LT(check.explained, 0.5);
  EXPECT_GT(check.rho1, 0.9);
  EXPECT_LT(check.effective, 0.05 * r.cstar.fit.points);
  bool explained = false;
  for (const std::string& why : check.reasons)
    explained = explained || why.find("explica so") != std::string::npos;
  EXPECT_TRUE(explained);
}

}  // namespace

}  // namespace korvel
