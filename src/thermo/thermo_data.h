#pragma once
// The thermodynamic data of the species of the equilibrium: NASA Glenn 9-coefficient records
// (the thermo.inp format). For each species its elements, phase, molar mass and, over each of
// its temperature intervals, the coefficients of
//   cp/R = a1/T^2 + a2/T + a3 + a4 T + a5 T^2 + a6 T^3 + a7 T^4
//   h/RT = -a1/T^2 + a2 ln(T)/T + a3 + a4 T/2 + a5 T^2/3 + a6 T^3/4 + a7 T^4/5 + b1/T
//   s/R  = -a1/(2 T^2) - a2/T + a3 ln(T) + a4 T + a5 T^2/2 + a6 T^3/3 + a7 T^4/4 + b2
// The program carries its copy of the data (third_party/nasa_thermo/thermo.inp).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel {

struct ThermoInterval {
  double t_low = 0;   // K
  double t_high = 0;  // K
  double a[7] = {};
  double b[2] = {};
};

struct ThermoSpecies {
  std::string name;                                   // as the file writes it: "K2CO3(L)"
  std::vector<std::pair<std::string, double>> atoms;  // element symbol (upper case), count
  bool condensed = false;
  double molar_mass = 0;                  // g/mol
  double hf298 = 0;                       // heat of formation at 298.15 K, J/mol
  std::vector<ThermoInterval> intervals;  // increasing, each starting where the last ends
  long line = 0;                          // line of the record's name in its file

  double t_low() const { return intervals.front().t_low; }
  double t_high() const { return intervals.back().t_high; }
};

// cp/R, h/RT and s/R of a species at T, from the interval that holds T (the nearest one
// outside the species' range: the caller decides whether that is allowed).
struct Reduced {
  double cp = 0;  // cp/R
  double h = 0;   // h/RT
  double s = 0;   // s/R
};
Reduced reduced_properties(const ThermoSpecies& species, double t, double log_t);

// Reads records in the thermo.inp format: the line "thermo", the line of the ranges, then the
// records up to "END PRODUCTS" (or "END REACTANTS", or the end of the text); comment lines
// ("!" first) before "thermo" are skipped. Every record is checked: its columns are numbers
// where numbers belong, its intervals rise without a gap, its exponents are those of the
// 9-coefficient form, its molar mass agrees with its elements. A fault throws FileError
// (refused) naming the file, the line and the cause.
std::vector<ThermoSpecies> read_thermo_records(std::string_view text, const std::string& file);

// The records the program carries, read and checked once.
const std::vector<ThermoSpecies>& carried_thermo_data();

// Atomic weight of an element (upper-case symbol), g/mol; 0 for one the program does not know.
double atomic_weight(const std::string& symbol);

}  // namespace korvel
