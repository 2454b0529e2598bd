#pragma once
// Which columns of a stand file hold time, force and pressure, and in which units: from the
// options when given (a name or a 1-based number), otherwise from the words of the column names
// in Portuguese and English and the units written in them ("Time (s)", "thrust_kg", "[lbf]").
// A converted column is preferred over a raw one; SI units over others.

#include <string>
#include <string_view>
#include <vector>

#include "importer/import_options.h"
#include "text/column_names.h"
#include "text/stand_table.h"

namespace korvel {

enum class Role { none, time, force, pressure };

// What a column name says.
struct ColumnName {
  Role role = Role::none;
  std::string unit;          // its usual spelling, "ms", "lbf", "psi", ... ("" when none is given)
  std::string second_unit;   // another unit the name gives ("thrust (kg) (N)"), "" for none
  bool raw = false;          // raw counts ("Force(raw)")
  bool gauge = false;        // a gauge pressure ("psig")
  bool other = false;        // a column of something else ("Temperature1(C)", "Thrust Coefficient")
  std::string unknown_unit;  // a unit in parentheses or brackets that is none we know ("daN")
  int score = 0;             // raw 0, no unit 1, a unit 2, an SI unit 3
};
ColumnName read_column_name(std::string_view name);

// The columns chosen (0-based, -1 for none) and their units.
struct ColumnChoice {
  int time = -1;
  int force = -1;
  int pressure = -1;
  std::string time_unit;  // "" when neither the name nor an option gives one
  std::string force_unit;
  std::string pressure_unit;
  bool force_raw = false;
  bool pressure_gauge = false;
};

// Throws FileError (refused) naming the names line when a column is not found or the choice is
// ambiguous; the message lists the columns and the option that settles it.
ColumnChoice choose_columns(const TableShape& shape, const ImportOptions& options,
                            const std::string& path);

}  // namespace korvel
