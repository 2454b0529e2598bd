#pragma once
// The units a stand file may give its time, force and pressure in: one table, from which the
// column names are read, the unit options are checked, and `korvel importar --help`, the messages
// and README's table of units are made. Each unit has its usual spelling, the other spellings a
// column name or an option may use, and its factor to SI (s, N, Pa).

#include <span>
#include <string>
#include <string_view>

namespace korvel {

enum class Quantity { time, force, pressure };

struct Unit {
  Quantity quantity;
  const char* name;       // the usual spelling ("kgf"), as reports, --help and README show it
  const char* spellings;  // every spelling, folded (lower case, no accents), blank-separated
  double factor;          // SI units per unit
  bool si;                // s, N or a pascal: preferred when two columns could serve
  bool names_role;        // a column named by this unit alone holds its quantity ("lbf", "psi")
  bool gauge;             // a pressure relative to the ambient ("psig")
  const char* meaning;    // for README and --help ("" when the name says it)
};

std::span<const Unit> units();

// The unit of a quantity spelt so (compared folded: "KGF" is "kgf", "µs" is "us"); nullptr when
// it is none of the table.
const Unit* find_unit(Quantity q, std::string_view spelling);

// The units of a quantity for messages and --help: "N, kN, kgf, gf, lbf, kg, g".
std::string unit_names(Quantity q, const char* last_separator = ", ");

// README's table of the units, in Markdown: one row per quantity, the options that give it.
std::string units_table_markdown();

}  // namespace korvel
