#pragma once
// The ingredient library of the propellants: for each reactant its name and aliases, its
// element formula, heat of formation at 298.15 K and density, and the source of the figures.
// The program carries its own (src/thermo/ingredients.txt); a user file of the same form adds
// ingredients or replaces those of the same name. One line per ingredient, six fields
// separated by "|":
//   name | aliases (comma-separated, may be empty) | formula | kJ/mol | g/cm3 | source
// "#" begins a comment line. Names are compared without regard to case.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "thermo/equilibrium.h"

namespace korvel {

struct Ingredient {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<std::pair<std::string, double>> atoms;  // upper-case symbol, count
  double hf298 = 0;                                   // J/mol
  double density = 0;                                 // kg/m3
  std::string source;
};

class IngredientLibrary {
 public:
  // The carried library.
  IngredientLibrary();
  // Reads a file of the same form (FileError naming the file, line and cause); its ingredients
  // come before the carried ones.
  void add_file(std::string_view text, const std::string& path);
  // The ingredient of the name or alias (case not significant), or nullptr.
  const Ingredient* find(const std::string& name) const;
  const std::vector<Ingredient>& all() const { return items_; }

 private:
  void add(std::string_view text, const std::string& path);
  std::vector<Ingredient> items_;
};

// One part of a formulation: an ingredient of the library and its mass percent.
struct FormulationPart {
  const Ingredient* ingredient = nullptr;
  double percent = 0;
};

// Reads "KNO3:65,sorbitol:35" (or the parts given one by one): throws CaseError (one line) for
// an unknown ingredient, a percent that is no positive number, an ingredient given twice,
// percents that do not sum to 100 (within 0.01).
std::vector<FormulationPart> read_formulation(const std::vector<std::string>& parts,
                                              const IngredientLibrary& library);

// The reactants of the equilibrium, and the density of the mixture (kg/m3, no voids).
std::vector<Reactant> reactants_of(const std::vector<FormulationPart>& parts);
double mixture_density(const std::vector<FormulationPart>& parts);

// Splits "KNO3:65,sorbitol:35" at the commas.
std::vector<std::string> split_formulation(const std::string& text);

}  // namespace korvel
