#include "thermo/equilibrium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "thermo/ingredients.h"
#include "thermo/rocket.h"

namespace korvel {

namespace {

constexpr double kPsia1000 = 6.894757e6;  // Pa

Reactant kno3(double w) { return {"KNO3", {{"K", 1}, {"N", 1}, {"O", 3}}, -494630, w}; }
Reactant sorbitol(double w) { return {"sorbitol", {{"C", 6}, {"H", 14}, {"O", 6}}, -1353700, w}; }
Reactant ap(double w) { return {"AP", {{"N", 1}, {"H", 4}, {"CL", 1}, {"O", 4}}, -295770, w}; }
// HTPB (R45M) C6.67H9.99O0.05, -30 cal/g over its 90.98 g/mol.
Reactant htpb(double w) {
  const double mass = 6.67 * 12.0107 + 9.99 * 1.00794 + 0.05 * 15.9994;
  return {"HTPB", {{"C", 6.67}, {"H", 9.99}, {"O", 0.05}}, -30 * 4.184 * mass, w};
}
Reactant aluminium(double w) { return {"Al", {{"AL", 1}}, 0, w}; }

std::size_t index_of(const ProductSystem& sys, const std::string& name) {
  for (std::size_t j = 0; j < sys.species.size(); ++j) {
    if (sys.species[j]->name == name) return j;
  }
  return sys.species.size();
}

// Each element's moles within 1e-6 of the largest element's (the method's own test, RP-1311).
void expect_elements_kept(const ProductSystem& sys, const EquilibriumState& st) {
  double largest = 0;
  for (double b0 : sys.element_moles) largest = std::max(largest, b0);
  for (std::size_t i = 0; i < sys.elements.size(); ++i) {
    double b = 0;
    for (std::size_t j = 0; j < sys.species.size(); ++j) b += sys.atoms[i][j] * st.moles[j];
    EXPECT_NEAR(sys.element_moles[i], b, 1e-6 * largest) << sys.elements[i];
  }
}

TEST(Equilibrium, ElementsAreKeptInTheChamberAndAlongTheExpansion) {
  const std::vector<std::vector<Reactant>> mixtures = {{kno3(0.65), sorbitol(0.35)},
                                                       {ap(0.80), htpb(0.20)},
                                                       {ap(0.68), aluminium(0.18), htpb(0.14)}};
  for (const auto& m : mixtures) {
    SCOPED_TRACE(m[0].name + "/" + m[1].name);
    const ProductSystem sys(m);
    const EquilibriumState c = equilibrium_hp(sys, kPsia1000, sys.enthalpy);
    expect_elements_kept(sys, c);
    EXPECT_NEAR(sys.enthalpy, c.h, 1e-4 * std::fabs(sys.enthalpy) + 1);
    for (double p : {3e6, 1e5, 1e4}) {
      SCOPED_TRACE(p);
      const EquilibriumState e = equilibrium_sp(sys, p, c.s, c);
      expect_elements_kept(sys, e);
      EXPECT_NEAR(c.s, e.s, 1e-5 * c.s);
    }
  }
}

// From the method's start (3800 K), from a cold start and from a start with all the mass in one
// gas the chamber is the same.
TEST(Equilibrium, ConvergesFromPoorStarts) {
  const ProductSystem sys({kno3(0.65), sorbitol(0.35)});
  const EquilibriumState reference = equilibrium_hp(sys, kPsia1000, sys.enthalpy);
  struct Start {
    const char* what;
    double t;
    std::size_t only;  // the one gas with moles; species.size(): all alike
  } starts[] = {{"cold, all alike", 300, sys.species.size()},
                {"hot, all alike", 6000, sys.species.size()},
                {"all CO2", 2000, index_of(sys, "CO2")},
                {"all N2, cold", 400, index_of(sys, "N2")}};
  for (const Start& s : starts) {
    SCOPED_TRACE(s.what);
    EquilibriumState st;
    st.t = s.t;
    st.moles.assign(sys.species.size(), 0);
    st.included.assign(sys.species.size(), false);
    st.n = 30;
    for (std::size_t j = 0; j < sys.gases; ++j) {
      st.included[j] = true;
      st.moles[j] = s.only == sys.species.size() ? st.n / static_cast<double>(sys.gases)
                                                 : (j == s.only ? st.n : 0);
    }
    const EquilibriumState c = equilibrium_hp(sys, kPsia1000, sys.enthalpy, st);
    EXPECT_NEAR(reference.t, c.t, 0.05);
    EXPECT_NEAR(reference.molar_mass(), c.molar_mass(), 1e-4);
    expect_elements_kept(sys, c);
  }
}

// Potassium carbonate is liquid in the chamber (1173 K is the change of its data) and solid at
// the exit; between them is a stretch of pressures where both phases are present and the
// temperature stays at the change.
TEST(Equilibrium, PotassiumCarbonateFreezesAlongTheExpansion) {
  const ProductSystem sys({kno3(0.65), sorbitol(0.35)});
  const std::size_t liquid = index_of(sys, "K2CO3(L)"), solid = index_of(sys, "K2CO3(b)");
  const EquilibriumState c = equilibrium_hp(sys, kPsia1000, sys.enthalpy);
  EXPECT_GT(c.moles[liquid], 0);
  EXPECT_EQ(0, c.moles[solid]);
  bool both = false;
  EquilibriumState near = c;
  for (double p = 3e6; p > 5e4; p *= 0.9) {
    SCOPED_TRACE(p);
    const EquilibriumState e = equilibrium_sp(sys, p, c.s, near);
    expect_elements_kept(sys, e);
    if (e.moles[liquid] > 0 && e.moles[solid] > 0) {
      both = true;
      EXPECT_NEAR(1173.0, e.t, 0.5);
    } else if (e.moles[liquid] > 0) {
      EXPECT_GE(e.t, 1172.9);
    } else {
      EXPECT_GT(e.moles[solid], 0);
      EXPECT_LE(e.t, 1173.1);
    }
    near = e;
  }
  EXPECT_TRUE(both);
}

TEST(Equilibrium, RefusesWhatItCannotSolve) {
  struct Case {
    const char* what;
    std::vector<Reactant> reactants;
    double p;
    const char* cause;
  } cases[] = {
      {"an element without products",
       {{"argonio", {{"AR", 1}}, 0, 0.1}, kno3(0.9)},
       1e6,
       "o elemento AR de argonio nao forma nenhum produto"},
      {"an unknown element",
       {{"boro", {{"B", 1}}, 0, 0.1}, kno3(0.9)},
       1e6,
       "elemento B de boro desconhecido"},
      {"fractions short of 100 %", {kno3(0.6), sorbitol(0.35)}, 1e6, "nao somam 100"},
      {"a negative fraction", {kno3(1.1), sorbitol(-0.1)}, 1e6, "fracao nao positiva"},
      {"a negative pressure", {kno3(0.65), sorbitol(0.35)}, -1e6, "pressao nao positiva"},
      {"no pressure", {kno3(0.65), sorbitol(0.35)}, NAN, "pressao nao positiva"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      const ProductSystem sys(c.reactants);
      equilibrium_hp(sys, c.p, sys.enthalpy);
      ADD_FAILURE() << "solved";
    } catch (const CaseError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.cause)) << e.what();
    }
  }
}

// The figures of NASA's equilibrium program (CEA 2002, through the Debian package rocketcea,
// tools/thermo_reference.py) for the same reactants at 1000 psia and an area ratio of 10,
// shifting equilibrium: T0 (K), M (g/mol), gamma_s of the chamber, c* (m/s), Ivac and the exit
// velocity (m/s, CEA's "Isp").
TEST(IdealRocket, AgreesWithNasaEquilibriumProgram) {
  struct Case {
    const char* what;
    std::vector<Reactant> reactants;
    double t0, m, gamma, cstar, ivac, ue;
  } cases[] = {
      {"KNO3/sorbitol 65/35",
       {kno3(0.65), sorbitol(0.35)},
       1599.37,
       39.866,
       1.1280,
       910.7,
       1636.2,
       1491.2},
      {"AP/HTPB 80/20", {ap(0.80), htpb(0.20)}, 2293.17, 21.697, 1.2440, 1425.3, 2437.3, 2280.0},
      {"AP/Al/HTPB 68/18/14",
       {ap(0.68), aluminium(0.18), htpb(0.14)},
       3370.69,
       27.515,
       1.1350,
       1586.9,
       2824.7,
       2584.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProductSystem sys(c.reactants);
    const RocketResult r = ideal_rocket(sys, kPsia1000, {false, 10}, false);
    ASSERT_TRUE(r.exit.computed);
    EXPECT_NEAR(c.t0, r.chamber.state.t, 1e-3 * c.t0);
    EXPECT_NEAR(c.m, r.chamber.state.molar_mass(), 1e-3 * c.m);
    EXPECT_NEAR(c.gamma, r.chamber.state.gamma_s, 2e-3 * c.gamma);
    EXPECT_NEAR(c.cstar, r.cstar, 1e-3 * c.cstar);
    EXPECT_NEAR(c.ivac, r.isp_vacuum, 2e-3 * c.ivac);
    EXPECT_NEAR(c.ue, r.exit.velocity, 2e-3 * c.ue);
    EXPECT_NEAR(10, r.exit.area_ratio, 1e-6);
  }
}

// Frozen at the chamber's composition: the same program's figures where it could go on, and
// its refusal where a condensed species would leave its data (liquid K2CO3 below 1173 K).
TEST(IdealRocket, FrozenExpansionStopsWhereTheDataEnd) {
  const ProductSystem knsb({kno3(0.65), sorbitol(0.35)});
  const RocketResult k = ideal_rocket(knsb, kPsia1000, {false, 10}, true);
  ASSERT_TRUE(k.throat.computed);
  EXPECT_NEAR(1496.37, k.throat.state.t, 0.5);
  EXPECT_NEAR(907.9, k.cstar, 0.1e-2 * 907.9);
  EXPECT_NEAR(1.1369, k.chamber.state.gamma_frozen, 1e-3);
  EXPECT_FALSE(k.exit.computed);
  EXPECT_NE(std::string::npos, k.exit.why_not.find("K2CO3(L) sairia da faixa de seus dados"))
      << k.exit.why_not;
  const ProductSystem aphtpb({ap(0.80), htpb(0.20)});
  const RocketResult a = ideal_rocket(aphtpb, kPsia1000, {false, 10}, true);
  ASSERT_TRUE(a.exit.computed);
  EXPECT_NEAR(1422.2, a.cstar, 1e-3 * 1422.2);
  EXPECT_NEAR(820.62, a.exit.state.t, 1e-3 * 820.62);
  EXPECT_NEAR(0.66998e5, a.exit.state.p, 2e-3 * 0.66998e5);
  EXPECT_NEAR(2413.6, a.isp_vacuum, 2e-3 * 2413.6);
}

// RP-1311's example 14: 100 mol of H2 and 60 of O2 at 0.05 atm and fixed temperatures, water
// condensing below 305 K; M (1/n, the condensed mass included) grows and the equilibrium's
// derivatives (d ln V/d ln T, cp, gamma_s) with the liquid present are those of that program's
// output (example14.out).
TEST(Equilibrium, WaterCondensesAsTheMethodsExample14) {
  const double h2 = 100 * 2 * 1.00794, o2 = 60 * 2 * 15.9994;
  const ProductSystem sys(
      {{"H2(L)", {{"H", 2}}, 0, h2 / (h2 + o2)}, {"O2(L)", {{"O", 2}}, 0, o2 / (h2 + o2)}});
  const std::size_t liquid = index_of(sys, "H2O(L)");
  struct Case {
    double t, m, x_liquid, dlnv_dlnt, cp, gamma;  // K, g/mol, -, -, kJ/(kg K), -
  } cases[] = {{500, 19.287, 0, 1.0000, 1.8069, 1.3133},
               {305, 19.287, 0, 1.0000, 1.7233, 1.3336},
               {304.3, 22.466, 0.14152, 146.9896, 936.2427, 1.1080},
               {304, 25.676, 0.24884, 126.7383, 707.1959, 1.1018},
               {300, 64.179, 0.69949, 41.6028, 95.8701, 1.0344}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const EquilibriumState st = equilibrium_tp(sys, 0.05 * 101325, c.t);
    expect_elements_kept(sys, st);
    EXPECT_NEAR(c.m, st.molar_mass(), 2e-3 * c.m);
    EXPECT_NEAR(c.x_liquid, st.mole_fraction(liquid), 2e-3);
    EXPECT_NEAR(c.dlnv_dlnt, st.dlnv_dlnt, 1e-2 * c.dlnv_dlnt);
    EXPECT_NEAR(c.cp, st.cp_equilibrium / 1000, 1e-2 * c.cp);
    EXPECT_NEAR(c.gamma, st.gamma_s, 2e-3 * c.gamma);
  }
}

// RP-1311's example 8: H2(L) and O2(L) at o/f 5.55157, 53.3172 bar; the chamber, the throat and
// exits by pressure ratio and by area ratio, from that program's output (example8.out).
TEST(IdealRocket, HoldsTheFiguresOfTheMethodsExample8) {
  const double fuel = 1 / (1 + 5.55157);
  const ProductSystem sys(
      {{"H2(L)", {{"H", 2}}, -9012.0, fuel}, {"O2(L)", {{"O", 2}}, -12979.0, 1 - fuel}});
  const double pc = 53.3172e5;
  const RocketResult r25 = ideal_rocket(sys, pc, {false, 25}, false);
  EXPECT_NEAR(3383.84, r25.chamber.state.t, 0.5);
  EXPECT_NEAR(12.716, r25.chamber.state.molar_mass(), 2e-3);
  EXPECT_NEAR(1.1447, r25.chamber.state.gamma_s, 5e-4);
  EXPECT_NEAR(3185.67, r25.throat.state.t, 0.5);
  EXPECT_NEAR(30.655e5, r25.throat.state.p, 5e-4 * 30.655e5);
  EXPECT_NEAR(2332.3, r25.cstar, 0.5);
  EXPECT_NEAR(1468.16, r25.exit.state.t, 1.5);
  EXPECT_NEAR(4348.5, r25.isp_vacuum, 2);
  EXPECT_NEAR(1.7684, r25.exit.velocity / r25.cstar, 1e-3);
  const RocketResult p100 = ideal_rocket(sys, pc, {true, pc / 100}, false);
  EXPECT_NEAR(1759.89, p100.exit.state.t, 1);
  EXPECT_NEAR(12.238, p100.exit.area_ratio, 0.01);
  EXPECT_NEAR(4167.6, p100.isp_vacuum, 2);
}

// Every oxidiser of the library with every fuel, lean to rich, from 0.3 to 20 MPa, shifting and
// frozen: each rocket is solved with its elements kept and finite figures, or refused with the
// reason. Only what is no propellant is refused: an oxidiser with iron oxide alone (nothing
// burns: the products would be colder than the data reach) and potassium nitrate with as much
// aluminium at 20 MPa (the expansion does not converge, and says so).
TEST(IdealRocket, EveryPairOfTheLibrarySolvesOrSaysWhy) {
  const IngredientLibrary library;
  for (const char* oxidiser : {"KNO3", "AP", "KClO4"}) {
    for (const char* fuel : {"sorbitol", "dextrose", "dextrose_mono", "sucrose", "erythritol",
                             "xylitol", "HTPB", "Al", "S", "C", "epoxy", "Fe2O3"}) {
      for (int share : {50, 65, 80, 95}) {
        const std::vector<std::string> parts = {
            std::string(oxidiser) + ":" + std::to_string(share),
            std::string(fuel) + ":" + std::to_string(100 - share)};
        const ProductSystem sys(reactants_of(read_formulation(parts, library)));
        for (double pc : {0.3e6, 3e6, 20e6}) {
          for (bool frozen : {false, true}) {
            const std::string what =
                parts[0] + " " + parts[1] + " " + std::to_string(pc) + (frozen ? " frozen" : "");
            SCOPED_TRACE(what);
            const bool may_fail = std::string(fuel) == "Fe2O3" ||
                                  (std::string(oxidiser) == "KNO3" && std::string(fuel) == "Al" &&
                                   share == 50 && pc == 20e6);
            try {
              const RocketResult r = ideal_rocket(sys, pc, {false, 8}, frozen);
              expect_elements_kept(sys, r.chamber.state);
              EXPECT_TRUE(std::isfinite(r.chamber.state.t) && r.chamber.state.t >= 300);
              EXPECT_TRUE(std::isfinite(r.chamber.state.gamma_s));
              if (r.throat.computed) {
                EXPECT_TRUE(std::isfinite(r.cstar) && r.cstar > 0) << r.cstar;
              }
              if (r.exit.computed) {
                expect_elements_kept(sys, r.exit.state);
                EXPECT_TRUE(std::isfinite(r.isp_vacuum) && r.isp_vacuum > r.cstar);
                EXPECT_NEAR(8, r.exit.area_ratio, 1e-6);
              } else {
                EXPECT_FALSE(r.exit.why_not.empty());
              }
            } catch (const CaseError& e) {
              EXPECT_TRUE(may_fail) << e.what();
              EXPECT_EQ(0u, std::string(e.what()).find("ERRO: equilibrio: ")) << e.what();
            }
          }
        }
      }
    }
  }
}

}  // namespace

}  // namespace korvel
