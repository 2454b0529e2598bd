#pragma once
// The stand files that are not a table with a time column: RASP .eng curves (a header line and
// the knots of a published curve from ignition) and certification-stand .DAT files (header
// lines with the number of points and the points per second, then one force in N per line).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "importer/conditioning.h"

namespace korvel {

struct EngCurve {
  StandSeries knots;       // t [s] from ignition, F [N]
  std::string name;        // motor designation of the header
  std::string maker;       // last field of the header
  double M = 0;            // propellant mass of the header [kg]
  long header_line = 0;    // line of the header
  long comment_lines = 0;  // comment and blank lines passed over
};

// Throws FileError naming the line of a header without its seven fields or a knot that is not
// two numbers.
EngCurve read_eng(std::string_view bytes, const std::string& path);

struct DatRecord {
  StandSeries samples;  // t = k / rate, F [N]
  int32_t rate = 0;     // points per second of the header, 0 when not found
  long header_lines = 0;
  std::string name;  // first header line
};

// The .DAT layout when the text has it (a header whose point count is the number of the lines
// of single numbers that end the file); nothing otherwise.
std::optional<DatRecord> read_dat(std::string_view bytes, int32_t frequency);

}  // namespace korvel
