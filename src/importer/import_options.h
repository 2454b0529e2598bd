#pragma once
// What `korvel importar` is told on its command line.

#include <cstdint>
#include <optional>
#include <string>

namespace korvel {

struct ImportOptions {
  std::string file;           // the stand file
  std::string folder = ".";   // the case folder
  std::string pressure_file;  // a second file with time and pressure ("" for none)
  std::string time_column;    // a name or a 1-based number ("" to choose by the names)
  std::string force_column;
  std::string pressure_column;
  std::string time_unit;  // overrides the unit of the names ("" for none)
  std::string force_unit;
  std::string pressure_unit;
  std::optional<double> counts_factor;  // N per count of a raw force column
  int32_t frequency = 0;                // rate to write [Hz]; 0: found from the data
  bool keep_zero = false;               // no tare
  bool drift = false;                   // also remove a linear drift
  bool sort = false;                    // sort rows whose time goes back
  bool replace = false;                 // existing files may be replaced
  bool gauge_pressure = false;          // the pressure is relative to the ambient
  bool invert = false;                  // the force's sign changed (a cell wired backwards)
  bool no_plots = false;                // graficos = 0 in the case file: no plots
  std::optional<double> M;              // propellant mass [kg]
  std::optional<double> Dg;             // throat diameter [m]
  std::optional<double> De;             // exit diameter [m]
  std::optional<int32_t> propellant;    // coefficient set 0..3
  std::optional<int32_t> expansao;      // 0, 1 or 2
  std::string caso;                     // case name ("" from the file's name)
  std::string titulo;                   // title ("" from the file's name)
};

}  // namespace korvel
