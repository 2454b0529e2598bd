#pragma once
// The optional uncertainty file ./entrada/korvel_incerteza.txt: what the uncertainty budget of a
// run needs besides the record. One value per line, list-directed like the other input files
// (the first value of the line is taken, a comment may follow it):
//   1  ruido        standard deviation of the baseline noise [N]
//   2  rho          lag-one autocorrelation of that noise, -1 < rho < 1 (samples k apart
//                   taken to correlate by rho^k)
//   3  tara         the tare subtracted from the record [N]
//   4  u_tara       standard uncertainty of the tare [N]
//   5  resolucao    step of the readings [N]
//   6  relogio      standard uncertainty of the sample interval [ppm]
//   7  u_massa      standard uncertainty of the propellant mass [g]
//   8  u_carga      relative standard uncertainty of the cell's scale, used without a
//                   calibration file [%]
//   9  arquivo_cal  the calibration file (.cal) in ./entrada/, '' for none
// and, from an import that found them in the stand file's time column (older files end above):
//  10  taxa_mediana  1 / the median interval of its samples [Hz]
//  11  taxa_minima   1 / the longest interval that is not a gap [Hz]
//  12  taxa_desvio   standard deviation of 1 / interval [Hz]
//  13  lacunas       gaps: intervals over three median intervals
//  14  maior_lacuna  the longest gap [s], 0 without
// A value that was neither measured nor given is 'nao informada' (kNotKnown), read as NaN: lines
// 1, 2, 4 to 8 and 10 to 14.
// Without the file a run makes no budget. Writes: unc_in. Throws FileError for a file that ends
// early, an unreadable value, a value out of its range (a negative uncertainty, |rho| >= 1),
// and for the calibration file as read_calibration does.

#include <string>

#include "core/run.h"

namespace korvel {

// What the file says of a value not known.
inline constexpr const char* kNotKnown = "nao informada";

void read_uncertainty_file(Run& run);

// The values of a file (given stays false and cal empty: the caller reads the calibration).
UncertaintyInputs read_uncertainty_values(const std::string& path);

// The text of the file for these values, one per line with its comment, CR LF; every number
// written so that it reads back as the same double.
std::string uncertainty_file_text(const UncertaintyInputs& values);

// Writes the file (it takes its name when whole). Throws FileError (cannot_write).
void write_uncertainty_file(const std::string& path, const UncertaintyInputs& values);

}  // namespace korvel
