/*
 * Evaluates the property polynomials from constant tables, which are turned at compile time from
 * one row per power into one row per propellant. A caller's propellant number picks a row, and
 * Horner's scheme runs it over x. For kEquilibriumPropellant the combined evaluation and the
 * Gamma, T0 and R functions first ask whether an equilibrium set is held and, if so, interpolate
 * in it instead. The only changing state involved is that set, which has to be in place before the
 * first evaluation that should use it.
 */
#include "model/correlations.h"

#include <cstddef>

#include "model/equilibrium_set.h"

namespace korvel {

namespace {

// The coefficient tables, one row per power of x, one column per propellant. Every coefficient
// is a single-precision number widened to double; each literal is the shortest decimal of it.
// clang-format off
// Gamma
constexpr double kGamma[10][4] = {
    //        propellant 0            propellant 1            propellant 2             propellant 3
    /* c0 */ {3.0951085090637207,     5.780921936035156,      -0.6110431551933289,     2.111311435699463},
    /* c1 */ {-3.4778828620910645,    -9.311753273010254,     2.9805846214294434,      -1.488726019859314},
    /* c2 */ {2.6858901977539062,     8.132986068725586,      -2.2556471824645996,     1.0257176160812378},
    /* c3 */ {-1.1923353672027588,    -4.100998878479004,     0.967756450176239,       -0.40453729033470154},
    /* c4 */ {0.3334450125694275,     1.3157116174697876,     -0.26021435856819153,    0.09825971722602844},
    /* c5 */ {-0.06088471785187721,   -0.2784004807472229,    0.045441921800374985,    -0.015103557147085667},
    /* c6 */ {0.007254336029291153,   0.0388294979929924,     -0.005153776612132788,   0.001446905662305653},
    /* c7 */ {-0.000543620262760669,  -0.0034395474940538406, 0.0003664505493361503,   -8.090744086075574e-05},
    /* c8 */ {2.3250284357345663e-05, 0.00017540490080136806, -1.4849616491119377e-05, 2.241350330223213e-06},
    /* c9 */ {-4.326831231082906e-07, -3.918674792657839e-06, 2.6184491730418813e-07,  -1.8414542779510157e-08},
};

// T0 [K]
constexpr double kT0[10][4] = {
    //        propellant 0          propellant 1        propellant 2          propellant 3
    /* c0 */ {-13788.8994140625,    -181135.953125,     -39383.36328125,      -2476.449951171875},
    /* c1 */ {26326.9765625,        363202.96875,       71517.640625,         4225.3466796875},
    /* c2 */ {-20374.232421875,     -318593.4375,       -55424.83203125,      -1603.15576171875},
    /* c3 */ {9024.4873046875,      161107.078125,      24694.140625,         -48.09706115722656},
    /* c4 */ {-2508.43505859375,    -51730.3046875,     -6960.7177734375,     241.31954956054688},
    /* c5 */ {453.32403564453125,   10932.9677734375,   1287.000732421875,    -88.37486267089844},
    /* c6 */ {-53.19257736206055,   -1520.11083984375,  -155.98483276367188,  16.143117904663086},
    /* c7 */ {3.9042181968688965,   134.00152587890625, 11.938520431518555,   -1.6543493270874023},
    /* c8 */ {-0.1626724898815155,  -6.791175842285156, -0.5231148600578308,  0.09063035994768143},
    /* c9 */ {0.002935070311650634, 0.1506340056657791, 0.009992992505431175, -0.002067981055006385},
};

// R [J/(kg.K)]
constexpr double kR[10][4] = {
    //        propellant 0             propellant 1         propellant 2            propellant 3
    /* c0 */ {393.261962890625,        -46181.6640625,      6717.326171875,         247.64588928222656},
    /* c1 */ {-278.2614440917969,      92608.9375,          -11388.037109375,       116.17353820800781},
    /* c2 */ {221.73182678222656,      -81266.3515625,      8769.4951171875,        -208.988525390625},
    /* c3 */ {-100.20726013183594,     41105.6875,          -3873.748291015625,     146.93975830078125},
    /* c4 */ {27.432138442993164,      -13202.7763671875,   1080.9486083984375,     -57.33583068847656},
    /* c5 */ {-4.676416397094727,      2791.28515625,       -197.57717895507812,    13.629064559936523},
    /* c6 */ {0.48689132928848267,     -388.2447509765625,  23.6492977142334,       -2.0238094329833984},
    /* c7 */ {-0.028765134513378143,   34.23963165283203,   -1.7869077920913696,    0.18326911330223083},
    /* c8 */ {0.0008000618545338511,   -1.736152172088623,  0.07731503248214722,    -0.009247303009033203},
    /* c9 */ {-5.3290418691176455e-06, 0.03853312134742737, -0.0014594004023820162, 0.00019903923384845257},
};

// Xc
constexpr double kXc[10][4] = {
    //        propellant 0             propellant 1           propellant 2             propellant 3
    /* c0 */ {-20.479965209960938,     72.60435485839844,     16.24602699279785,       1.9983717203140259},
    /* c1 */ {36.211334228515625,      -144.0593719482422,    -27.693092346191406,     -4.703224182128906},
    /* c2 */ {-27.72914695739746,      126.2074203491211,     20.763996124267578,      4.668919563293457},
    /* c3 */ {12.14668083190918,       -63.71779251098633,    -8.858360290527344,      -2.549468517303467},
    /* c4 */ {-3.3493685722351074,     20.421571731567383,    2.3709816932678223,      0.8563768267631531},
    /* c5 */ {0.6026535034179688,      -4.306771278381348,    -0.41269123554229736,    -0.18434806168079376},
    /* c6 */ {-0.07072203606367111,    0.5973218679428101,    0.046733904629945755,    0.025520581752061844},
    /* c7 */ {0.0052187638357281685,   -0.05250300467014313,  -0.0033243007492274046,  -0.0021947696805000305},
    /* c8 */ {-0.00021983037004247308, 0.0026518418453633785, 0.00013501015200745314,  0.0001065096294041723},
    /* c9 */ {4.030904165119864e-06,   -5.85854759265203e-05, -2.3895811409602175e-06, -2.224949639639817e-06},
};
// clang-format on

// The rows of one table by propellant, and a row of zeros for any other propellant value.
struct Rows {
  std::array<Coefficients, 4> by_propellant;
  // Stays all zeros because rows_of value-initialises the struct and fills only by_propellant.
  Coefficients zero;

  // Returns a reference into the table, not a copy; for the constants below it stays valid for the
  // whole program.
  const Coefficients& operator[](int32_t propellant) const {
    // The check precedes the cast because a negative number turned into size_t would become a huge
    // index. Propellant 4 also ends here, so without an equilibrium set its polynomials give 0 for
    // a finite x.
    if (propellant < 0 || propellant > 3) return zero;
    return by_propellant[static_cast<std::size_t>(propellant)];
  }
};

// Transposes a table so that the ten coefficients of one propellant lie side by side, in the order
// the evaluation needs: table[9][2], the c9 of propellant 2, lands in by_propellant[2][9]. The
// tables above can thus stay in their layout of one line per power.
constexpr Rows rows_of(const double (&table)[10][4]) {
  Rows rows{};
  for (std::size_t k = 0; k < 10; ++k) {
    for (std::size_t p = 0; p < 4; ++p) rows.by_propellant[p][k] = table[k][p];
  }
  return rows;
}

// Being constexpr, these four are built by the compiler and are ready before any code runs,
// including the initialisers of other globals.
constexpr Rows kGammaRows = rows_of(kGamma);
constexpr Rows kT0Rows = rows_of(kT0);
constexpr Rows kRRows = rows_of(kR);
constexpr Rows kXcRows = rows_of(kXc);

}  // namespace

// Horner's scheme, with nine multiplications and nine additions and no explicit powers. With c0 =
// 1, c1 = 2, c2 = 3, the rest 0 and x = 2, y stays 0 down to k = 3, then becomes 3, 3*2 + 2 = 8
// and 8*2 + 1 = 17, which is 1 + 2*2 + 3*4. Regrouping the terms could change the last bits of the
// result.
double property_polynomial(const Coefficients& c, Log10P x) {
  double y = c[9];
  for (int k = 8; k >= 0; --k) y = y * x.x + c[static_cast<std::size_t>(k)];
  return y;
}

// Takes the logarithm on every call: P = 1e6 Pa gives x = 6. To evaluate several rows at one
// pressure, form a Log10P once and use the other overload.
double property_polynomial(const Coefficients& c, double P) {
  return property_polynomial(c, Log10P(P));
}

// These four look only at the constant tables. For kEquilibriumPropellant they return the zero row
// even while a set is held, so a polynomial formed from them does not reproduce gamma_correlation,
// t0_correlation or r_correlation for it.
const Coefficients& gamma_coefficients(int32_t propellant) { return kGammaRows[propellant]; }
const Coefficients& t0_coefficients(int32_t propellant) { return kT0Rows[propellant]; }
const Coefficients& r_coefficients(int32_t propellant) { return kRRows[propellant]; }
const Coefficients& xc_coefficients(int32_t propellant) { return kXcRows[propellant]; }

Properties product_properties(int32_t propellant, Log10P x) {
  // Both conditions are needed: a held set must not affect propellants 0 to 3, and propellant 4
  // without a set falls through to the zero rows.
  if (propellant == kEquilibriumPropellant && equilibrium_set_loaded())
    return equilibrium_set_properties(x);
  const Coefficients& g = kGammaRows[propellant];
  const Coefficients& t = kT0Rows[propellant];
  const Coefficients& r = kRRows[propellant];
  const Coefficients& c = kXcRows[propellant];
  // The initialisers follow the field order of Properties: Gamma, T0, R, Xc. Each chain starts
  // from its c9, as in property_polynomial.
  Properties y{g[9], t[9], r[9], c[9]};
  // The test compares before it decrements, so the body sees k = 8 down to 0 and the loop then
  // ends. A condition k >= 0 would always hold for the unsigned k.
  for (std::size_t k = 9; k-- > 0;) {
    y.Gamma = y.Gamma * x.x + g[k];
    y.T0 = y.T0 * x.x + t[k];
    y.R = y.R * x.x + r[k];
    y.Xc = y.Xc * x.x + c[k];
  }
  return y;
}

// With a set held, all four properties are interpolated and one is kept, so a caller that needs
// several does less work with product_properties. The choice between set and table must match the
// one there, or the two would disagree for propellant 4.
double gamma_correlation(int32_t propellant, Log10P x) {
  if (propellant == kEquilibriumPropellant && equilibrium_set_loaded())
    return equilibrium_set_properties(x).Gamma;
  return property_polynomial(kGammaRows[propellant], x);
}
double t0_correlation(int32_t propellant, Log10P x) {
  if (propellant == kEquilibriumPropellant && equilibrium_set_loaded())
    return equilibrium_set_properties(x).T0;
  return property_polynomial(kT0Rows[propellant], x);
}
double r_correlation(int32_t propellant, Log10P x) {
  if (propellant == kEquilibriumPropellant && equilibrium_set_loaded())
    return equilibrium_set_properties(x).R;
  return property_polynomial(kRRows[propellant], x);
}
// Does not ask for the equilibrium set: propellant 4 takes the zero row and gets 0 for a finite x,
// which agrees with product_properties as long as the set's rows carry Xc = 0.
double xc_correlation(int32_t propellant, Log10P x) {
  return property_polynomial(kXcRows[propellant], x);
}

}  // namespace korvel
