#pragma once
// Chemical equilibrium of the products of a propellant by minimisation of the Gibbs energy with
// element potentials (the method of NASA RP-1311, Gordon and McBride 1994): a Newton iteration
// on the logarithms of the gases' moles, the element potentials, the moles of the condensed
// species present, the gas moles and the temperature, its step damped so that no mole number
// or the temperature jumps by more than the method allows. Condensed species (solid or liquid)
// enter the mixture when their Gibbs energy says they form and leave it when their moles would
// go negative; a species leaving the temperature range of its phase's data is replaced by its
// other phase, both kept (the temperature held at the change) where they coexist.
//
// Amounts are per kilogram of propellant (mol/kg); pressures in Pa; the standard state of the
// data is 1 bar. A problem that does not converge, or a step that cannot be solved, throws
// CaseError with the reason: the solver never returns a state it has not converged.

#include <string>
#include <utility>
#include <vector>

#include "thermo/thermo_data.h"

namespace korvel {

inline constexpr double kGasConstant = 8.31446261815324;  // J/(mol K)

// One ingredient of a formulation, as the equilibrium needs it.
struct Reactant {
  std::string name;
  std::vector<std::pair<std::string, double>> atoms;  // element symbol (upper case), count
  double hf298 = 0;                                   // heat of formation at 298.15 K, J/mol
  double mass_fraction = 0;                           // of the whole, 0 to 1
};

// The elements and candidate products of a formulation.
class ProductSystem {
 public:
  // Throws CaseError for an element no carried species holds, a fraction that is not positive,
  // fractions that do not sum to 1 (within 1e-9).
  ProductSystem(const std::vector<Reactant>& reactants,
                const std::vector<ThermoSpecies>& data = carried_thermo_data());

  std::vector<std::string> elements;          // upper-case symbols
  std::vector<double> element_moles;          // b0, mol/kg
  double enthalpy = 0;                        // h0 of the reactants, J/kg
  std::vector<const ThermoSpecies*> species;  // gases first, then condensed
  std::size_t gases = 0;
  std::vector<std::vector<double>> atoms;  // atoms[i][j]: of element i in species j
};

struct EquilibriumState {
  double t = 0;                // K
  double p = 0;                // Pa
  std::vector<double> moles;   // per species of the system, mol/kg (0 when absent)
  std::vector<bool> included;  // condensed species in the mixture (gases: always true)
  double n = 0;                // gas moles, mol/kg
  int iterations = 0;          // Newton iterations of the last solve
  // Properties of the converged mixture.
  double h = 0;               // J/kg
  double s = 0;               // J/(kg K)
  double cp_frozen = 0;       // J/(kg K)
  double cp_equilibrium = 0;  // J/(kg K)
  double gamma_frozen = 0;    // cp/cv of the fixed composition
  double gamma_s = 0;         // isentropic exponent of the equilibrium mixture
  double dlnv_dlnt = 0;       // (d ln v / d ln T) at constant p, equilibrium
  double dlnv_dlnp = 0;       // (d ln v / d ln p) at constant T, equilibrium

  double molar_mass() const { return 1000 / n; }                 // g/mol, 1/n
  double density() const { return p / (n * kGasConstant * t); }  // kg/m3 of the gas
  double sound_speed(bool frozen) const;                         // m/s
  double mole_fraction(std::size_t j) const;                     // of all moles, condensed included
};

// Equilibrium at the given pressure and enthalpy (J/kg), from the method's own start (3800 K,
// every gas alike) or from a state of the same system.
EquilibriumState equilibrium_hp(const ProductSystem& sys, double p, double h);
EquilibriumState equilibrium_hp(const ProductSystem& sys, double p, double h,
                                const EquilibriumState& start);
// Equilibrium at the given pressure and entropy (J/(kg K)) from a state of the same system.
EquilibriumState equilibrium_sp(const ProductSystem& sys, double p, double s,
                                const EquilibriumState& start);
// Equilibrium at the given pressure and temperature.
EquilibriumState equilibrium_tp(const ProductSystem& sys, double p, double t);

// The composition of `fixed` taken to the pressure p at the entropy s (the frozen expansion).
// Returns "" and the state, or why it cannot be had: a condensed species would leave the range
// of its data (nothing is extrapolated).
std::string frozen_sp(const ProductSystem& sys, double p, double s, const EquilibriumState& fixed,
                      EquilibriumState& out);

}  // namespace korvel
