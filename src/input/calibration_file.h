#pragma once
// The calibration file (.cal) that `korvel calibra` writes and the importer and the run read:
// ASCII text, one "chave = valor" per line (a list of numbers separated by blanks where the
// value is a list), lines beginning with '#' and blank lines passed over, CR LF or LF. Every
// number is written so that it reads back as the same double. The keys, in the order written:
//   versao                   1, the version of this layout
//   grau                     degree of the polynomial, 1 to 3
//   coeficientes             c0 c1 ...: F = sum ci x^i [N per reading^i]
//   pontos                   calibration points
//   leitura_minima, leitura_maxima   the readings' range
//   carga_minima, carga_maxima       the reference loads' range [N]
//   desvio_residual          residual standard deviation [N]
//   graus_de_liberdade       pontos - grau - 1
//   limite_inferior          2.4 desvio_residual [N]
//   histerese                only when loading and unloading were marked [N]
//   centro, escala           z = (x - centro) / escala
//   coeficientes_centrados   a0 a1 ...: F = sum ak z^k [N]
//   covariancia_centrada     the covariance of a0 a1 ..., row by row [N2]
//   u_cargas_centrado        only when the loads had uncertainties: the change of a0 a1 ...
//                            when every load is off by its standard uncertainty the same way [N]

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/calibration.h"

namespace korvel {

inline constexpr int32_t kCalibrationVersion = 1;

// Throws FileError (refused, with the line) for a line that is not "chave = valor", an unknown
// or repeated key, a value that is not what its key holds, another version, a missing key, and
// a calibration that does not hold together (counts of coefficients, the range, a polynomial
// that is not monotonic over its readings).
Calibration parse_calibration(std::string_view bytes, const std::string& path);
// The same from the file; FileError (missing) when it cannot be read.
Calibration read_calibration(const std::string& path);

// The text of the file, CR LF line ends; source names the points file in a comment (its bytes
// outside printable ASCII as '?').
std::string calibration_text(const Calibration& cal, std::string_view source);

// How many readings lie more than 10 % of the calibrated range outside it.
inline constexpr double kRangeMargin = 0.10;
struct CalibratedRange {
  long below = 0;      // below leitura_minima - 10 % of the range
  long above = 0;      // above leitura_maxima + 10 % of the range
  long farthest = -1;  // index of the reading farthest outside (-1 when none)
  double farthest_reading = 0;
};

// Turns the readings into newtons in place (calibrated_force) and counts those outside.
CalibratedRange convert_readings(const Calibration& cal, std::span<double> values);

// The warning for readings outside the range, "AVISO: ..." (ASCII), or "" when there are none.
std::string range_warning(const Calibration& cal, const CalibratedRange& range);

}  // namespace korvel
