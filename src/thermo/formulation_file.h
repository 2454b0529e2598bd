#pragma once
// The formulation of a firing's propellant, in its case folder: entrada/korvel_formulacao.txt,
// one ingredient of the library a line as NAME:PERCENT (by mass, summing to 100), "#" beginning
// a comment. `korvel importar --formula "KNO3:65,sorbitol:35"` (or --formula-arquivo ARQ, a
// file of the same form) writes it; the run reads it to compare the firing with the ideal.

#include <string>
#include <string_view>
#include <vector>

#include "thermo/ingredients.h"

namespace korvel {

inline constexpr char kFormulationFileName[] = "korvel_formulacao.txt";

// The parts of a formulation file's text ("KNO3:65" each; a line may also hold several
// separated by commas). Throws FileError naming the file and line for an empty text.
std::vector<std::string> formulation_parts(std::string_view text, const std::string& path);

// The file's text for the formulation (checked against the library: CaseError otherwise).
std::string formulation_file_text(const std::vector<FormulationPart>& parts);

}  // namespace korvel
