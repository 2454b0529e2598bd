#pragma once
// The folder ./resultados/submissao/ that a team uploads to the public thrust-curve library and
// hands to a certifying body, every file checked by that library's rules (library_rules.h)
// before it is written:
//   <motor>.eng           RASP file, the curve reduced to at most 32 points (the peak kept, the
//                         impulse within 1 % and the peak within 3 % of the full curve's);
//   <motor>_completo.eng  the same header with every sample of the whole curve;
//   <motor>.rse           RockSim engine file: one engine, Type, throatDia and exitDia, the
//                         points of <motor>.eng with the propellant mass left [g];
//   <motor>.DAT           the certification stand's data file: 30 header rows, then one thrust
//                         [N] per row at the sampling rate, the record padded with zeros to whole
//                         seconds;
//   ficha.txt, ficha.csv  the data sheet: the motor's fields, the figures with U and their
//                         definitions (Windows-1252 CR LF; CSV in UTF-8);
//   MANIFESTO.txt         the program, the date of the run, the SHA-256 of the stand file and of
//                         every file above, the run's options and every AVISO.
// <motor> is the case name (its folders left out). What korvel cannot know comes from
// ./entrada/korvel_motor.txt; a field it lacks is written as the format requires ("*" in the
// .DAT, the library's least value in a header) and named in an AVISO of the manifest and the
// data sheet. A file that still breaks a rule is left out with an AVISO naming the rule. The
// files are written under hidden names and take theirs together (FileSet): the folder is that of
// this run or the earlier one, never half of each.
// Reads: the inputs, motor, notes, rec, F, cert, unc, sea.

#include <string>
#include <vector>

#include "analysis/curve_points.h"
#include "core/console.h"
#include "core/run.h"

namespace korvel {

inline constexpr std::size_t kSubmissionPoints = 32;
inline constexpr double kReducedImpulseTolerance = 0.01;
inline constexpr double kReducedPeakTolerance = 0.03;

// "./resultados/submissao/".
std::string submission_folder();

// The case name as the files' stem: its folders left out, ASCII, blanks as "_".
std::string motor_stem(const Run& run);

// The impulse of points from the implied (0, 0) by trapezoids [N.s].
double points_impulse(const std::vector<CurvePoint>& points);

// The phase. options is the run's command line as the manifest lists it; a file left out gets
// one AVISO line on the console too.
void write_submission(const Run& run, const std::string& options, Console& console);

}  // namespace korvel
