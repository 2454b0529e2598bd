/*
 * Reads the ingredient tables and turns a formulation written as NAME:PERCENT into the reactants
 * and density that the equilibrium needs. The library is an ordered list searched from the front,
 * and this order decides which entry wins when a name occurs twice. Formulation parts point into
 * that list rather than copy from it, so user files must be added before a formulation is read,
 * and the library must outlive the parts. Bad table text raises FileError with its line, a bad
 * formulation CaseError.
 */
#include "thermo/ingredients.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/errors.h"
#include "core/message_text.h"
#include "thermo/nasa_thermo_data.h"

namespace korvel {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Succeeds only when the whole trimmed text is one finite number. On false the value may already
// have been overwritten, as with "12x", so callers must not use it.
bool read_number(std::string_view s, double& value) {
  s = trim(s);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  // An empty piece is kept: "a||b" gives three pieces and an empty text gives one. The field count
  // in add relies on this when the aliases are left blank.
  for (;;) {
    const std::size_t at = s.find(sep);
    out.push_back(trim(s.substr(0, at)));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

// "NH4ClO4" -> N 1, H 4, CL 1, O 4; "" when it cannot be read.
bool read_formula(std::string_view f, std::vector<std::pair<std::string, double>>& atoms) {
  std::size_t i = 0;
  while (i < f.size()) {
    if (!std::isupper(static_cast<unsigned char>(f[i]))) return false;
    std::string symbol(1, f[i++]);
    // Case separates the symbols: "CO" is carbon and oxygen, while "Co" is a single symbol, which
    // is refused below because the weight table has no CO.
    if (i < f.size() && std::islower(static_cast<unsigned char>(f[i]))) symbol += f[i++];
    const std::size_t start = i;
    while (i < f.size() && (std::isdigit(static_cast<unsigned char>(f[i])) || f[i] == '.')) ++i;
    double n = 1;
    if (i > start && !read_number(f.substr(start, i - start), n)) return false;
    if (!(n > 0)) return false;
    for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (atomic_weight(symbol) == 0) return false;
    const auto it = std::find_if(atoms.begin(), atoms.end(),
                                 [&symbol](const auto& a) { return a.first == symbol; });
    // A repeated element is summed into one entry: "CH3CH2OH" gives C 2, H 6, O 1.
    if (it == atoms.end()) {
      atoms.emplace_back(symbol, n);
    } else {
      it->second += n;
    }
  }
  return !atoms.empty();
}

}  // namespace

IngredientLibrary::IngredientLibrary() {
  add(std::string_view(reinterpret_cast<const char*>(embedded::ingredients),
                       embedded::ingredients_size),
      "src/thermo/ingredients.txt");
}

void IngredientLibrary::add_file(std::string_view text, const std::string& path) {
  // add appends, so the list is emptied first and the earlier entries go back behind the new ones.
  // find then meets a user's ingredient before a carried one of the same name.
  std::vector<Ingredient> carried = std::move(items_);
  items_.clear();
  add(text, path);
  for (Ingredient& i : carried) items_.push_back(std::move(i));
}

void IngredientLibrary::add(std::string_view text, const std::string& path) {
  long number = 0;
  std::size_t at = 0;
  const auto refuse = [&](const std::string& why) {
    throw FileError(path, number, FileError::Kind::refused, why);
  };
  // Entries wait here until the whole text has been accepted, so add itself puts nothing into
  // items_ from a text it refuses.
  std::vector<Ingredient> read;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(text.substr(at, end - at));
    at = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> f = split(line, '|');
    if (f.size() != 6) refuse("esperava 6 campos separados por |, ha " + std::to_string(f.size()));
    Ingredient ing;
    ing.name = std::string(f[0]);
    if (ing.name.empty()) refuse("ingrediente sem nome");
    if (ing.name.find_first_of(" :,") != std::string::npos) refuse("nome com espaco, ':' ou ','");
    if (!f[1].empty()) {
      for (std::string_view a : split(f[1], ',')) {
        if (a.empty() || a.find_first_of(" :") != std::string_view::npos)
          refuse("apelido vazio ou com espaco ou ':'");
        ing.aliases.emplace_back(a);
      }
    }
    if (!read_formula(f[2], ing.atoms)) refuse("formula ilegivel " + quote(f[2]));
    double hf = 0, rho = 0;
    if (!read_number(f[3], hf)) refuse("entalpia de formacao ilegivel");
    if (!read_number(f[4], rho) || !(rho > 0)) refuse("densidade ilegivel ou nao positiva");
    // The file's kJ/mol and g/cm3 become J/mol and kg/m3; a density of 2.1 is stored as 2100.
    ing.hf298 = hf * 1000;
    ing.density = rho * 1000;
    ing.source = std::string(f[5]);
    if (ing.source.empty()) refuse("ingrediente sem fonte");
    // Names and aliases are compared with the earlier entries of this text, not with items_, since
    // a user file may repeat a carried name in order to replace it.
    for (const Ingredient& other : read) {
      std::vector<std::string> names = {other.name};
      names.insert(names.end(), other.aliases.begin(), other.aliases.end());
      std::vector<std::string> mine = {ing.name};
      mine.insert(mine.end(), ing.aliases.begin(), ing.aliases.end());
      for (const std::string& a : names) {
        for (const std::string& b : mine) {
          if (lower(a) == lower(b)) refuse("nome " + quote(b) + " repetido no arquivo");
        }
      }
    }
    read.push_back(std::move(ing));
  }
  for (Ingredient& i : read) items_.push_back(std::move(i));
}

// The first entry whose name or alias matches wins, so an alias in a user file also hides a
// carried name. The pointer leads into items_ and stops being valid once another file is added.
const Ingredient* IngredientLibrary::find(const std::string& name) const {
  const std::string key = lower(name);
  for (const Ingredient& i : items_) {
    if (lower(i.name) == key) return &i;
    for (const std::string& a : i.aliases) {
      if (lower(a) == key) return &i;
    }
  }
  return nullptr;
}

std::vector<std::string> split_formulation(const std::string& text) {
  std::vector<std::string> out;
  for (std::string_view p : split(text, ',')) out.emplace_back(p);
  return out;
}

std::vector<FormulationPart> read_formulation(const std::vector<std::string>& parts,
                                              const IngredientLibrary& library) {
  std::vector<FormulationPart> out;
  double total = 0;
  for (const std::string& given : parts) {
    const std::size_t colon = given.rfind(':');
    if (colon == std::string::npos)
      throw CaseError("ERRO: formulacao: " + quote(given) + " sem a porcentagem (NOME:PORCENTO)");
    const std::string name(trim(std::string_view(given).substr(0, colon)));
    FormulationPart part;
    part.ingredient = library.find(name);
    if (part.ingredient == nullptr)
      throw CaseError("ERRO: formulacao: ingrediente desconhecido " + quote(name));
    if (!read_number(std::string_view(given).substr(colon + 1), part.percent) ||
        !(part.percent > 0) || part.percent > 100) {
      throw CaseError("ERRO: formulacao: porcentagem de " + quote(name) +
                      " ilegivel ou fora de (0, 100]");
    }
    // Comparing the entries rather than the typed names also catches an ingredient given once by
    // name and once by alias.
    for (const FormulationPart& p : out) {
      if (p.ingredient == part.ingredient)
        throw CaseError("ERRO: formulacao: " + quote(part.ingredient->name) + " dado duas vezes");
    }
    total += part.percent;
    out.push_back(part);
  }
  if (out.empty()) throw CaseError("ERRO: formulacao vazia");
  // The tolerance admits rounded percentages: 66.664 and 33.331 sum to 99.995 and pass.
  if (std::fabs(total - 100) > 0.01) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.6g", total);
    throw CaseError(std::string("ERRO: formulacao: as porcentagens somam ") + shown + ", nao 100");
  }
  return out;
}

// Percentages are divided by their actual sum, not by 100, so the mass fractions add up to 1 even
// when read_formulation accepted a total such as 99.995.
std::vector<Reactant> reactants_of(const std::vector<FormulationPart>& parts) {
  double total = 0;
  for (const FormulationPart& p : parts) total += p.percent;
  std::vector<Reactant> out;
  for (const FormulationPart& p : parts) {
    out.push_back(
        {p.ingredient->name, p.ingredient->atoms, p.ingredient->hf298, p.percent / total});
  }
  return out;
}

// Adds the volumes, not the densities: equal masses at 2000 and 1000 kg/m3 give 100 / (0.025 +
// 0.05) = 1333 kg/m3, not 1500. An empty list would divide zero by zero; read_formulation refuses
// one.
double mixture_density(const std::vector<FormulationPart>& parts) {
  double total = 0, volume = 0;
  for (const FormulationPart& p : parts) {
    total += p.percent;
    volume += p.percent / p.ingredient->density;
  }
  return total / volume;
}

}  // namespace korvel
