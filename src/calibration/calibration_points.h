#pragma once
// The points of a load-cell calibration: a delimited text read as the importer reads a stand
// file (delimiter, decimal comma, header lines found from the data), whose line of column names
// says what each column holds, by the words in it (Portuguese or English, without case and
// accents):
//   leitura   the cell's readings, in any unit: leitura, reading, sinal, signal, contagens,
//             counts, adc, bruto, raw, mv, x
//   carga     the reference loads, with their unit in the name (N, kN, kgf, gf, lbf, kg, g):
//             carga, load, referencia, reference, peso, weight, massa, mass, forca, force, f, y
//   u         optional, the standard uncertainty of each load, in its own unit or the load's:
//             u, incerteza, uncertainty, sigma
//   sentido   optional, 1 for a point read while loading, -1 while unloading: sentido,
//             direcao, direction
// A name is read by its first word that is one of these. Other columns are passed over.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct CalibrationPoints {
  std::vector<double> x;      // readings
  std::vector<double> y;      // reference loads [N]
  std::vector<double> u;      // their standard uncertainties [N]; empty without the column
  std::vector<int32_t> mark;  // 1 loading, -1 unloading; empty without the column
  std::vector<int32_t> line;  // the line of each point
  std::string load_unit;      // the loads' unit as its usual spelling ("kg")
  double load_factor = 1;     // N per load unit
};

// Throws FileError naming the file (and the line): no row of numbers, no line of names, a
// column missing or named twice, a load unit that is missing or unknown, a point with an empty
// field or a nan, a negative uncertainty, a mark other than 1 and -1.
CalibrationPoints read_calibration_points(std::string_view bytes, const std::string& path);

}  // namespace korvel
