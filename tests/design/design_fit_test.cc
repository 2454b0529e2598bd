#include "design/design_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "numeric/correctly_rounded.h"
#include "simulation/motor_simulation.h"

namespace korvel {
namespace {

// The design tool's two-segment BATES motor (its "simple" test motor), written out.
MotorDesign two_segments() {
  MotorDesign d;
  for (int i = 0; i < 2; ++i) {
    DesignGrain g;
    g.diameter = 0.08305816611633224;
    g.core = 0.031750063500127004;
    g.length = 0.13970027940055882;
    d.grains.push_back(g);
  }
  d.nozzle.throat = 0.013970027940055883;
  d.nozzle.exit = 0.034925069850139705;
  d.nozzle.efficiency = 0.9;
  d.nozzle.div_angle = 15;
  d.nozzle.conv_angle = 65;
  d.nozzle.throat_length = 0.0038100076200152403;
  d.propellant.density = 1680.0037644662068;
  d.propellant.tabs.push_back(
      {0, 6895000.000000001, 3.517054143255937e-05, 0.3273, 1.21, 3500, 23.67});
  d.config.ambient = 101325;
  d.config.timestep = 0.03;
  d.config.burnout_web = 0.000254;
  return d;
}

// a in mm/s with P in MPa.
double a_mm_MPa(const PropellantTab& t) { return 1000 * t.a * cr_pow(1e6, t.n); }

// A firing of the motor as it burnt: the design with another law and c* efficiency, simulated
// in steps of 1 ms, sampled at 200 Hz after 0.3 s of quiet, with a noise of 0.5 % of the peaks
// (a fixed sequence) on thrust and pressure.
MeasuredFiring synthetic_firing(const MotorDesign& truth) {
  MotorDesign fine = truth;
  fine.config.timestep = 0.001;
  const DesignSimulation s = simulate_design(fine);
  MeasuredFiring m;
  std::uint64_t state = 12345;
  const auto noise = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
  };
  const double quiet = 0.3;
  for (int i = 0;; ++i) {
    const double t = i * 0.005;
    if (t > s.tq + 2 * quiet) break;
    const double x = t - quiet;
    const bool burning = x >= 0 && x <= s.tq;
    double F = 0, P = truth.config.ambient;
    if (burning) {
      const std::size_t k = static_cast<std::size_t>(x / 0.001);
      const std::size_t j = std::min(k + 1, s.t.size() - 1);
      const double u = (x - s.t[k]) / 0.001;
      F = s.F[k] + (s.F[j] - s.F[k]) * u;
      P = s.P[k] + (s.P[j] - s.P[k]) * u;
    }
    m.t.push_back(t);
    m.F.push_back(F + 0.01 * s.Fmax * noise());
    m.P.push_back(P + 0.01 * s.Pmax * noise());
  }
  m.t_start = quiet;
  m.t_end = quiet + s.tq;
  for (std::size_t i = 0; i < m.t.size(); ++i) {
    if (m.t[i] < m.t_start || m.t[i] > m.t_end) continue;
    m.Fmax = std::max(m.Fmax, m.F[i]);
    m.Pmax = std::max(m.Pmax, m.P[i]);
  }
  return m;
}

TEST(DesignFit, RecoversTheLawAndTheEfficienciesOfASyntheticFiring) {
  struct Case {
    double a_factor, n, eta, efficiency;
  };
  const Case cases[] = {{1.15, 0.36, 0.93, 0.85}, {0.9, 0.30, 0.93, 0.92}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const MotorDesign design = two_segments();
    MotorDesign truth = design;
    PropellantTab& t = truth.propellant.tabs[0];
    // The law changed at the design's pressures: a scaled at 5 MPa, then the new n.
    const double rate = c.a_factor * t.a * cr_pow(5e6, t.n);
    t.n = c.n;
    t.a = rate / cr_pow(5e6, c.n);
    t.T *= c.eta * c.eta;
    truth.nozzle.efficiency = c.efficiency;
    const DesignFit f = fit_design(design, synthetic_firing(truth), false);
    const PropellantTab& got = f.fitted.propellant.tabs[0];
    EXPECT_TRUE(f.n_fitted);
    EXPECT_NEAR(got.n, c.n, 0.02);
    EXPECT_NEAR(a_mm_MPa(got), a_mm_MPa(t), 0.03 * a_mm_MPa(t));
    EXPECT_NEAR(f.eta_cstar, c.eta, 0.01);
    EXPECT_NEAR(f.efficiency, c.efficiency, 0.01);
    EXPECT_LT(f.rms_P_after, 2.0);
    EXPECT_LT(f.rms_P_after, f.rms_P_before);
    EXPECT_EQ(f.fitted.propellant.tabs[0].T, 3500 * f.eta_cstar * f.eta_cstar);
  }
}

// An end burner keeps its burning area: the firing's pressure does not change with the rate, so
// n is not determined; the design's is kept and said, the rest is fitted.
TEST(DesignFit, KeepsTheDesignsExponentWhereTheGrainIsNeutral) {
  MotorDesign design = two_segments();
  design.grains.resize(1);
  design.grains[0].shape = GrainShape::end_burner;
  design.grains[0].length = 0.05;
  design.grains[0].diameter = 0.03;
  design.nozzle.throat = 0.0017;  // Kn 311
  design.nozzle.exit = 0.0045;
  design.nozzle.throat_length = 0.0005;
  MotorDesign truth = design;
  truth.propellant.tabs[0].a *= 1.1;
  truth.propellant.tabs[0].T *= 0.93 * 0.93;
  const DesignFit f = fit_design(design, synthetic_firing(truth), false);
  EXPECT_FALSE(f.n_fitted);
  ASSERT_EQ(f.notes.size(), 1u);
  EXPECT_EQ(f.notes[0],
            "grao quase neutro (Kn varia menos de 5 %): o ensaio nao determina n; n do projeto "
            "mantido");
  EXPECT_EQ(f.fitted.propellant.tabs[0].n, 0.3273);
  const double a = a_mm_MPa(truth.propellant.tabs[0]);
  EXPECT_NEAR(a_mm_MPa(f.fitted.propellant.tabs[0]), a, 0.03 * a);
  EXPECT_NEAR(f.eta_cstar, 0.93, 0.01);
  EXPECT_NEAR(f.efficiency, 0.9, 0.01);
  EXPECT_LT(f.rms_P_after, 2.0);
}

}  // namespace
}  // namespace korvel
