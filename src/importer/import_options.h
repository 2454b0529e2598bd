#pragma once
// What `korvel importar` is told on its command line.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/run.h"
#include "input/grain_file.h"

namespace korvel {

// The grain options, each empty until given: all five of N, D, d0, L0 and rho, or none (E, the
// inhibited end faces, 0 unless given).
// Or, for segments that differ, --segmento D,d0,L0[,E] once per segment from the head end to the
// nozzle, with --densidade and without the options of identical segments.
struct GrainOptions {
  std::optional<int32_t> N;
  std::optional<double> D, d0, L0, rho;  // [m], [kg/m3]
  std::optional<int32_t> E;
  std::vector<std::string> segments;  // the texts of --segmento, in their order
};

// A segment of --segmento's text "D,d0,L0" or "D,d0,L0,E" (metres, E 0 by default); false when
// the text is not four or three numbers so.
bool parse_segment(const std::string& text, Segment& segment);

// A motor file without a single field known.
MotorFile unknown_motor();

// The motor's fields that a test cannot measure, each NaN or "" until given; with any of them the
// import writes entrada/korvel_motor.txt ("*" for the others).
struct MotorOptions {
  MotorFile motor = unknown_motor();
  bool any = false;  // some field was given
};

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
  std::string calibration;              // a .cal that converts the force column ("" for none)
  double u_clock = NAN;                 // standard uncertainty of the sample interval [ppm]
  double u_mass = NAN;                  // standard uncertainty of the propellant mass [g]
  double u_scale = NAN;                 // relative standard uncertainty of the scale [%]
                                        // (each NaN while not given)
  GrainOptions grain;
  MotorOptions motor;
  std::string projeto;       // a design tool's motor file (.ric) for what the options leave out
  std::string formula;       // the propellant's formulation "KNO3:65,sorbitol:35" ("" for none)
  std::string formula_file;  // a file of it ("" for none)
};

// The grain of the options, when the five are given.
std::optional<Grain> grain_of(const ImportOptions& options);

// Why the options do not hold together ("" when they do): --calibracao with --fator,
// --unidade-empuxo, --inverter or --incerteza-carga; the grain given in part, or values that
// make no grain (its fault, naming the option); a motor's word with blanks or a text with a line
// end.
std::string import_options_fault(const ImportOptions& options);

}  // namespace korvel
