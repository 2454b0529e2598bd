/*
 * Decides which columns of a table are time, force and pressure and in what units, or refuses with
 * a message that lists the columns. read_column_name turns one name into a role, a unit and a
 * score, and best_column compares the scores within one role. choose_columns puts this together:
 * columns named by the options come first, then the best by name, then guesses by position where
 * names are absent or say too little. A column already chosen is skipped when names are compared.
 * Units are settled last, from the names of the chosen columns, unless a unit option replaces
 * them.
 */
#include "importer/columns.h"

#include <cctype>
#include <charconv>

#include "core/errors.h"
#include "core/message_text.h"
#include "text/stand_table.h"
#include "text/units.h"

namespace korvel {

namespace {

bool one_of(const std::string& w, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (w == x) return true;
  return false;
}

// True when w begins with an entry: rfind with position 0 can match at the start only, so
// "temperature1" matches "temp" but "attempt" does not.
bool starts_with_one_of(const std::string& w, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (w.rfind(x, 0) == 0) return true;
  return false;
}

// clang-format off
const std::initializer_list<const char*> kTimeWords = {"tempo", "time", "t", "tiempo", "timestamp"};
const std::initializer_list<const char*> kForceWords = {
    "empuxo", "forca", "force", "thrust", "massa", "mass", "load", "f", "peso", "weight", "carga"};
// These words are in kForceWords too: there they make the column a force, here they let a name
// without a unit default to kg.
const std::initializer_list<const char*> kMassWords = {"massa", "mass", "peso", "weight"};
const std::initializer_list<const char*> kPressureWords = {"pressao", "pressure", "p", "press"};
// Columns that are none of the three, whatever else their names say.
const std::initializer_list<const char*> kOtherPrefixes = {
    "temp", "coef", "cf", "index", "indice", "idx", "isp", "impuls"};
const std::initializer_list<const char*> kRawWords = {"raw", "counts", "count", "adc", "bruto",
                                                       "brutos", "contagens"};
// clang-format on

Quantity quantity_of(Role r) {
  // Role::none would fall through to pressure, so callers must have a role before asking.
  return r == Role::time ? Quantity::time : r == Role::force ? Quantity::force : Quantity::pressure;
}

}  // namespace

ColumnName read_column_name(std::string_view name) {
  ColumnName c;
  const std::vector<std::string> words = name_words(name);
  // All words are checked before a role is sought, so "Thrust Coefficient" is dropped although its
  // first word names a force. The exemption for time words is needed because "tempo" begins with
  // "temp".
  for (const std::string& w : words)
    if (starts_with_one_of(w, kOtherPrefixes) && !one_of(w, kTimeWords)) {
      c.other = true;
      return c;
    }
  bool mass = false;
  for (const std::string& w : words) {
    // The first word that names a role decides it; later ones are not looked at.
    if (c.role != Role::none) break;
    if (one_of(w, kTimeWords))
      c.role = Role::time;
    else if (one_of(w, kForceWords))
      c.role = Role::force, mass = one_of(w, kMassWords);
    else if (one_of(w, kPressureWords))
      c.role = Role::pressure;
  }
  // A name that is a unit alone ("kgf", "lbf", "psi") says its role by the unit.
  const Unit* unit = nullptr;
  for (const std::string& w : words) {
    if (one_of(w, kRawWords)) c.raw = true;
    if (c.role == Role::none) {
      // Time is left out, so a name that is just a time unit gets no role from it. Once a unit has
      // set the role, the following words are looked up as units of that quantity.
      for (Quantity q : {Quantity::force, Quantity::pressure})
        if (const Unit* u = find_unit(q, w); u != nullptr && u->names_role)
          c.role = q == Quantity::force ? Role::force : Role::pressure, unit = u;
    } else if (const Unit* u = find_unit(quantity_of(c.role), w)) {
      // The first unit stays and the first different one goes to second_unit: "thrust (kg) (N)"
      // keeps the kilogram and records the N. Comparing the table's names rather than the words
      // lets two spellings of one unit count as the same.
      if (unit == nullptr)
        unit = u;
      else if (std::string(u->name) != unit->name && c.second_unit.empty())
        c.second_unit = u->name;
    }
  }
  // A unit written between parentheses or brackets must be one we know.
  const std::size_t open = name.find_first_of("([");
  const std::size_t close = name.find_first_of(")]", open == std::string_view::npos ? 0 : open);
  if (c.role != Role::none && unit == nullptr && !c.raw && open != std::string_view::npos &&
      close != std::string_view::npos) {
    const std::string inside(name.substr(open + 1, close - open - 1));
    // Brackets holding nothing but blanks or dashes, as in "Force (-)", state no unit and are let
    // through.
    if (inside.find_first_not_of(" -") != std::string::npos) c.unknown_unit = inside;
  }
  // This leaves unknown_unit as it is, so a mass column with an unknown unit in brackets is still
  // refused by choose_columns unless an option gives the unit.
  if (unit == nullptr && mass) unit = find_unit(Quantity::force, "kg");  // a scale's cell
  // Any gauge unit is written as "psi" with the flag beside it, so a gauge unit on another scale
  // could not be added to the unit table without changing this line.
  if (unit != nullptr) c.unit = unit->gauge ? "psi" : unit->name;
  c.gauge = unit != nullptr && unit->gauge;
  if (c.role == Role::none) return c;
  // Raw is tested first, so a column of counts scores 0 even when its name also has a unit.
  c.score = c.raw ? 0 : unit == nullptr ? 1 : unit->si ? 3 : 2;
  return c;
}

namespace {

const char* role_word(Role r) {
  return r == Role::time ? "tempo" : r == Role::force ? "empuxo" : "pressao";
}

// Throws in all cases; being noreturn, it lets named_column end in a call to it without a return
// value.
[[noreturn]] void refuse(const TableShape& shape, const std::string& path, const std::string& why) {
  const std::string columns = shape.names.empty()
                                  ? std::to_string(shape.fields) + " colunas sem nomes"
                                  : "colunas: " + listed_columns(shape.names);
  throw FileError(path, shape.names_line, FileError::Kind::refused, why + "; " + columns);
}

// The column an option names: a 1-based number or a name, compared without case and accents.
int named_column(const TableShape& shape, const std::string& given, Role role,
                 const std::string& path) {
  int number = 0;
  const auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), number);
  // The whole text must be digits to count as a number: "3" of 4 columns gives index 2, while "3a"
  // is looked up as a name. A number out of range is refused without trying it as a name.
  if (ec == std::errc() && end == given.data() + given.size()) {
    if (number >= 1 && number <= shape.fields) return number - 1;
  } else {
    const std::string want = folded(given);
    for (std::size_t k = 0; k < shape.names.size(); ++k)
      if (folded(shape.names[k]) == want) return static_cast<int>(k);
  }
  refuse(shape, path,
         std::string("coluna ") + quote(given) + " (--" + role_word(role) + ") nao encontrada");
}

// The best column of a role by its name, -1 when none; refuses a tie at the top.
int best_column(const TableShape& shape, Role role, const int taken[3], const std::string& path) {
  // Starting below 0 lets a raw column, score 0, win when it is the sole candidate.
  int best = -1, best_score = -1;
  bool tie = false;
  for (int k = 0; k < static_cast<int>(shape.names.size()); ++k) {
    if (k == taken[0] || k == taken[1] || k == taken[2]) continue;
    const ColumnName c = read_column_name(shape.names[static_cast<std::size_t>(k)]);
    if (c.role != role) continue;
    if (c.score > best_score) {
      // A better score clears an earlier tie: scores 2, 2, 3 set the tie at the second column and
      // clear it at the third, which is chosen. Scores 3, 2, 2 raise no tie, since the later
      // columns do not reach the best.
      best = k, best_score = c.score, tie = false;
    } else if (c.score == best_score) {
      tie = true;
    }
  }
  if (tie)
    refuse(shape, path,
           std::string("mais de uma coluna pode ser a do ") + role_word(role) + " (use --" +
               role_word(role) + " NOME ou NUMERO)");
  return best;
}

}  // namespace

ColumnChoice choose_columns(const TableShape& shape, const ImportOptions& options,
                            const std::string& path) {
  ColumnChoice c;
  if (!options.time_column.empty())
    c.time = named_column(shape, options.time_column, Role::time, path);
  if (!options.force_column.empty())
    c.force = named_column(shape, options.force_column, Role::force, path);
  if (!options.pressure_column.empty())
    c.pressure = named_column(shape, options.pressure_column, Role::pressure, path);
  const int taken[3] = {c.time, c.force, c.pressure};
  if (shape.names.empty()) {
    // Without names: time and force, in this order; a single column is the force.
    if (shape.fields == 1) {
      if (c.force < 0) c.force = 0;
    } else {
      // The first of columns 0 and 1 that the other quantity does not use: with --empuxo 1 the
      // force is column 0 and time becomes 1; with --empuxo 3 time becomes 0.
      auto first_free = [](int other) { return other == 0 ? 1 : 0; };
      if (c.time < 0 && c.force < 0) c.time = 0, c.force = 1;
      if (c.time < 0) c.time = first_free(c.force);
      if (c.force < 0) c.force = first_free(c.time);
    }
  } else {
    if (c.time < 0) c.time = best_column(shape, Role::time, taken, path);
    // Taken again after each choice, so that a column just picked for one role is not offered to
    // the next.
    const int taken2[3] = {c.time, c.force, c.pressure};
    if (c.force < 0) c.force = best_column(shape, Role::force, taken2, path);
    const int taken3[3] = {c.time, c.force, c.pressure};
    if (c.pressure < 0 && options.pressure_column.empty())
      c.pressure = best_column(shape, Role::pressure, taken3, path);
    // Two columns, one of them named: the other is the second, unless its name says otherwise.
    auto unnamed = [&](int k) {
      const ColumnName n = read_column_name(shape.names[static_cast<std::size_t>(k)]);
      return n.role == Role::none && !n.other;
    };
    // With two columns, 1 - k is the other one: "Time (s)" at 0 and "Ch1" at 1 make column 1 the
    // force.
    if (shape.fields == 2 && c.force < 0 && c.time >= 0 && unnamed(1 - c.time))
      c.force = 1 - c.time;
    if (shape.fields == 2 && c.time < 0 && c.force >= 0 && unnamed(1 - c.force))
      c.time = 1 - c.force;
    if (shape.fields == 1 && c.force < 0) c.force = 0;
  }
  if (c.force < 0) refuse(shape, path, "nenhuma coluna de empuxo (use --empuxo NOME ou NUMERO)");
  // With a frequency given, time may stay at -1: the record then has no time column.
  if (c.time < 0 && options.frequency == 0) {
    if (shape.fields == 1)
      throw FileError(path, 0, FileError::Kind::refused,
                      "o arquivo tem uma so coluna, sem tempo: use --frequencia HZ");
    refuse(shape, path, "nenhuma coluna de tempo (use --tempo NOME ou NUMERO, ou --frequencia HZ)");
  }
  if (c.time == c.force || (c.pressure >= 0 && (c.pressure == c.time || c.pressure == c.force)))
    refuse(shape, path, "a mesma coluna escolhida para duas grandezas");
  // Indexing by k relies on names, when there are any, having an entry for each field, because a
  // column given by number was checked against fields alone. Without names, or for an absent
  // column, the empty ColumnName passes both checks below.
  auto unit_of = [&](int k) {
    return k >= 0 && !shape.names.empty()
               ? read_column_name(shape.names[static_cast<std::size_t>(k)])
               : ColumnName{};
  };
  const ColumnName t = unit_of(c.time), f = unit_of(c.force), p = unit_of(c.pressure);
  auto known = [&](const ColumnName& n, int k, const std::string& option, const char* flag) {
    if (!n.unknown_unit.empty() && option.empty())
      refuse(shape, path,
             "unidade desconhecida " + quote(n.unknown_unit) + " na coluna " +
                 std::to_string(k + 1) + " (use " + flag + ")");
  };
  auto single = [&](const ColumnName& n, int k, const std::string& option, const char* flag) {
    if (!n.second_unit.empty() && option.empty())
      refuse(shape, path,
             "a coluna " + std::to_string(k + 1) + " " +
                 quote(shape.names[static_cast<std::size_t>(k)]) + " tem duas unidades, " + n.unit +
                 " e " + n.second_unit + " (use " + flag + ")");
  };
  single(t, c.time, options.time_unit, "--unidade-tempo");
  single(f, c.force, options.force_unit, "--unidade-empuxo");
  single(p, c.pressure, options.pressure_unit, "--unidade-pressao");
  known(t, c.time, options.time_unit, "--unidade-tempo");
  known(f, c.force, options.force_unit, "--unidade-empuxo");
  known(p, c.pressure, options.pressure_unit, "--unidade-pressao");
  c.time_unit = options.time_unit.empty() ? t.unit : options.time_unit;
  c.force_unit = options.force_unit.empty() ? f.unit : options.force_unit;
  // A unit option overrides the raw mark, so the readings are then taken to be in that unit and
  // not in counts.
  c.force_raw = options.force_unit.empty() && f.raw;
  c.pressure_unit = options.pressure_unit.empty() ? p.unit : options.pressure_unit;
  c.pressure_gauge = p.gauge || options.gauge_pressure;
  return c;
}

}  // namespace korvel
