/*
 * Holds the table of time, force and pressure units with their factors to SI, and answers from it:
 * lookup by spelling, a list of names for messages, and a Markdown table. All of them walk the
 * same array in its order, so a unit added there shows up in each.
 */
#include "text/units.h"

#include <array>
#include <vector>

#include "text/column_names.h"
#include "text/number_format.h"

namespace korvel {

namespace {

// Also the base of the gf, kg and g factors, so the mass units read as the weight of that mass.
constexpr double g0 = 9.80665;  // N per kgf

// clang-format off
constexpr std::array<Unit, 18> kUnits = {{
    {Quantity::time, "s", "s sec seg", 1, true, false, false, ""},
    {Quantity::time, "ms", "ms msec", 1e-3, false, false, false, ""},
    {Quantity::time, "us", "us usec", 1e-6, false, false, false, "also `\xC2\xB5s`"},
    {Quantity::force, "N", "n", 1, true, false, false, ""},
    {Quantity::force, "kN", "kn", 1e3, false, true, false, ""},
    {Quantity::force, "kgf", "kgf", g0, false, true, false, ""},
    {Quantity::force, "gf", "gf", g0 * 1e-3, false, false, false, ""},
    {Quantity::force, "lbf", "lbf lb lbs", 4.4482216152605, false, true, false, ""},
    {Quantity::force, "kg", "kg", g0, false, false, false, "a cell calibrated on a scale: times g0"},
    {Quantity::force, "g", "g", g0 * 1e-3, false, false, false, "the same in grams"},
    {Quantity::pressure, "Pa", "pa", 1, true, false, false, ""},
    {Quantity::pressure, "kPa", "kpa", 1e3, true, true, false, ""},
    {Quantity::pressure, "MPa", "mpa", 1e6, true, true, false, ""},
    {Quantity::pressure, "bar", "bar", 1e5, false, true, false, ""},
    {Quantity::pressure, "mbar", "mbar", 1e2, false, false, false, ""},
    {Quantity::pressure, "psi", "psi psia", 6894.757293168361, false, true, false, ""},
    {Quantity::pressure, "psig", "psig", 6894.757293168361, false, true, true, "relative to the ambient: pa is added"},
    {Quantity::pressure, "atm", "atm", 101325, false, false, false, ""},
}};
// clang-format on

std::vector<std::string_view> spellings_of(const Unit& u) {
  std::vector<std::string_view> out;
  // Cuts at single blanks: "s sec seg" gives three spellings, while two blanks in a row would give
  // an empty one. The views point into the table's literals and outlive the call.
  std::string_view list = u.spellings;
  for (std::size_t blank = list.find(' '); !list.empty(); blank = list.find(' ')) {
    out.push_back(list.substr(0, blank));
    list.remove_prefix(blank == std::string_view::npos ? list.size() : blank + 1);
  }
  return out;
}

// Pressure is the fallback, so a new quantity needs its own branch here.
const char* unit_option(Quantity q) {
  return q == Quantity::time    ? "`--unidade-tempo`"
         : q == Quantity::force ? "`--unidade-empuxo`"
                                : "`--unidade-pressao`";
}

}  // namespace

std::span<const Unit> units() { return kUnits; }

// Only the argument is folded, so the table's spellings must already be. The pointer leads into
// the static table and stays valid; if two units of a quantity shared a spelling, the earlier
// would win.
const Unit* find_unit(Quantity q, std::string_view spelling) {
  const std::string f = folded(spelling);
  for (const Unit& u : units())
    if (u.quantity == q)
      for (std::string_view s : spellings_of(u))
        if (s == f) return &u;
  return nullptr;
}

// last_separator stands only before the final name: for time, " or " gives "s, ms or us".
std::string unit_names(Quantity q, const char* last_separator) {
  std::vector<const char*> names;
  for (const Unit& u : units())
    if (u.quantity == q) names.push_back(u.name);
  std::string out;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) out += k + 1 == names.size() ? last_separator : ", ";
    out += names[k];
  }
  return out;
}

std::string units_table_markdown() {
  std::string out = "| option | unit | also written | SI units per unit | note |\n";
  out += "|---|---|---|---|---|\n";
  for (const Unit& u : units()) {
    std::string also;
    // The unit's own name is left out: lbf lists `lb` and `lbs`, and kN lists nothing.
    for (std::string_view s : spellings_of(u))
      if (s != folded(u.name)) also += (also.empty() ? "`" : ", `") + std::string(s) + "`";
    // Cells are joined as they stand, so a vertical bar in a meaning would break the row.
    out += std::string("| ") + unit_option(u.quantity) + " | `" + u.name + "` | " + also + " | " +
           plain_number(u.factor, 15) + " | " + u.meaning + " |\n";
  }
  return out;
}

}  // namespace korvel
