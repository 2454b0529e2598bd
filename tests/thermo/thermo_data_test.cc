/*
 * Checks the reader of thermodynamic records from both sides: the data set carried with the
 * program and small texts built here. The carried set is tested by its size and by enthalpies
 * computed from the coefficients. The built texts start from one good record for liquid water,
 * which record() assembles from its parts. A test can replace one part and expect a FileError with
 * a given line and cause.
 */
#include "thermo/thermo_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/errors.h"

namespace korvel {

namespace {

// A record of one interval as thermo.inp writes it (H2O(L), 273.15 K to 373.15 K).
const std::string kHead =
    "thermo\n"
    "    200.00   1000.00   6000.00  20000.   9/8/2021\n";
const std::string kName = "H2O(L)            Liquid.\n";
const std::string kFormula =
    " 1 g 8/01 H   2.00O   1.00    0.00    0.00    0.00 1   18.0152800    -285830.000\n";
// The 7 touching 373.150 is the number of coefficients, not a digit of the temperature, and
// matches the seven exponents from -2.0 to 4.0.
const std::string kRange =
    "    273.150    373.1507 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0        13278.000\n";
// Fields are 16 characters wide with Fortran D exponents. Five coefficients fill the first line;
// the second holds the last two, a blank field and the two integration constants, so the blanks
// must stay.
const std::string kCoefficients =
    " 1.326371304D+09-2.448295388D+07 1.879428776D+05-7.678995050D+02 1.761556813D+00\n"
    "-2.151167128D-03 1.092570813D-06                 1.101760476D+08-9.779700970D+05\n";

std::string record(const std::string& formula = kFormula, const std::string& range = kRange,
                   const std::string& coefficients = kCoefficients) {
  return kHead + kName + formula + range + coefficients + "END PRODUCTS\n";
}

TEST(ThermoData, CarriedRecordsAreAllRead) {
  const std::vector<ThermoSpecies>& data = carried_thermo_data();
  ASSERT_EQ(457u, data.size());  // third_party/nasa_thermo/README.md: 303 gases, 154 condensed
  std::size_t condensed = 0;
  for (const ThermoSpecies& s : data) condensed += s.condensed ? 1 : 0;
  EXPECT_EQ(154u, condensed);
}

// Reference values of the species at 298.15 K (JANAF / the data's own heats of formation):
// the enthalpy from the coefficients is the heat of formation of the record.
TEST(ThermoData, EnthalpyAt298IsTheHeatOfFormation) {
  struct Case {
    const char* name;
    double hf;  // J/mol
  } cases[] = {{"CO2", -393510.0}, {"H2O", -241826.0}, {"N2", 0.0}, {"OH", 37278.0}};
  const std::vector<ThermoSpecies>& data = carried_thermo_data();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ThermoSpecies* found = nullptr;
    for (const ThermoSpecies& s : data) {
      if (s.name == c.name) found = &s;
    }
    ASSERT_NE(nullptr, found);
    const double t = 298.15;
    const Reduced r = reduced_properties(*found, t, std::log(t));
    // r.h is enthalpy divided by RT, so multiplying by R and t gives J/mol. The tolerance is
    // absolute because N2's expected value is zero.
    EXPECT_NEAR(c.hf, r.h * 8.31446261815324 * t, 60.0);
    EXPECT_NEAR(found->hf298, r.h * 8.31446261815324 * t, 60.0);
  }
}

TEST(ThermoData, GoodRecordGivesItsFigures) {
  const std::vector<ThermoSpecies> s = read_thermo_records(record(), "t.inp");
  ASSERT_EQ(1u, s.size());
  EXPECT_EQ("H2O(L)", s[0].name);
  EXPECT_TRUE(s[0].condensed);
  EXPECT_EQ(3, s[0].line);
  EXPECT_DOUBLE_EQ(18.01528, s[0].molar_mass);
  EXPECT_DOUBLE_EQ(273.15, s[0].t_low());
  EXPECT_DOUBLE_EQ(-9.779700970e5, s[0].intervals[0].b[1]);
}

TEST(ThermoData, MalformedRecordIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::string text;
    long line;
    const char* cause;
  } cases[] = {
      {"no thermo line", "H2O\n", 1, "esperava a linha \"thermo\""},
      {"letters for a number",
       record(kFormula,
              "    273.150    3x3.1507 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0        13278.000\n"),
       5, "temperatura final ilegivel"},
      {"exponents",
       record(kFormula,
              "    273.150    373.1507 -2.0 -1.0  0.0  1.0  2.0  3.0  5.0  0.0        13278.000\n"),
       5, "expoentes"},
      {"molar mass",
       record(" 1 g 8/01 H   2.00O   1.00    0.00    0.00    0.00 1   19.0152800    -285830.000\n"),
       4, "massa molar diferente"},
      {"no interval",
       record(" 0 g 8/01 H   2.00O   1.00    0.00    0.00    0.00 1   18.0152800    -285830.000\n"),
       4, "numero de intervalos"},
      {"ended early", kHead + kName + kFormula + kRange, 5, "falta os coeficientes"},
      {"coefficient", record(kFormula, kRange, " 1.3263X1304" + kCoefficients.substr(12)), 6,
       "coeficiente ilegivel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_thermo_records(c.text, "dados.inp");
      // Records a failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_EQ("dados.inp", e.path);
      EXPECT_EQ(c.line, e.line);
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.cause)) << e.what();
    }
  }
}

}  // namespace

}  // namespace korvel
