#pragma once
// Reading a stand file as it comes: a RASP .eng curve, a certification-stand .DAT file, or
// delimited text with its header, columns and units. Gives the samples in SI units on the file's
// own clock, before the rate and the zero are fixed, and what the reading found, for the report.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/calibration.h"
#include "importer/conditioning.h"
#include "importer/import_options.h"
#include "input/calibration_file.h"
#include "input/import_notes.h"
#include "text/stand_table.h"

namespace korvel {

// How one column of a table was read.
struct ColumnRead {
  int column = -1;            // 0-based; -1: none
  bool named = false;         // the file has a line of names
  std::string name;           // its name there
  std::string unit;           // usual spelling of its unit; "contagens" for raw counts,
                              // kReadings for readings that a calibration converts
  double factor = 1;          // SI units (s, N, Pa) per unit
  bool unit_deduced = false;  // time: the unit came from the values, not a name or an option
  bool gauge = false;         // pressure: relative to the ambient, pa added
};

// The unit of a force column that a calibration turns into newtons.
inline constexpr char kReadings[] = "leituras";

// What a delimited text held.
struct TableRead {
  TableShape shape;
  RowCounts counts;
  std::size_t rows_used = 0;
  ColumnRead time, force, pressure;  // time.column -1: times from --frequencia
};

// The header of a .eng curve.
struct EngRead {
  long header_line = 0;
  long comment_lines = 0;  // comment and blank lines passed over
  std::string name, maker;
  double M = 0;  // propellant mass of the header [kg]
  std::size_t knots = 0;
};

// The header of a .DAT record.
struct DatRead {
  long header_lines = 0;
  int32_t rate = 0;         // points per second
  bool rate_given = false;  // from --frequencia, not the header
};

// The calibration of --calibracao, as read and as it met the readings.
struct CalibrationRead {
  bool given = false;
  Calibration cal;
  std::string bytes;      // the .cal file as it is, copied into the case folder
  CalibratedRange range;  // the readings outside its range
};

// What the reading of a stand file found, beside its samples: what the later phases of the
// import read about the file.
struct StandRead {
  enum class Form { table, eng, dat };
  Form form = Form::table;
  std::size_t size = 0;  // bytes of the stand file
  SourceOrigin origin;   // its name, size and SHA-256
  CalibrationRead calibration;
  bool curve = false;       // knots of a published curve
  bool pressure = false;    // the samples have a pressure
  std::optional<double> M;  // a propellant mass the file gives [kg]
  std::string title;        // a title the file gives ("" for none)
  TableRead table;          // form table
  EngRead eng;              // form eng
  DatRead dat;              // form dat
};

// A stand file as read: what the reading found and its samples.
struct StandFile : StandRead {
  StandSeries s;  // t [s], F [N], P [Pa absolute], on the file's own clock
};

// Reads the bytes of options.file by its form. Throws FileError naming the file and the line.
// With options.calibration the force column of a delimited text is left in its readings (unit
// kReadings), for read_stand to convert.
StandFile read_stand_file(const std::string& bytes, const ImportOptions& options);

// Reads the calibration of options.calibration when given (before the record, so that a faulty
// one stops the import at once), then options.file, its force readings converted into newtons
// by the calibration, and the pressure of options.pressure_file onto its times when given.
// Throws FileError for a .cal that cannot be read or parsed, a calibration given for a .eng or
// .DAT file (already in newtons), and a reading whose force is no longer a finite number.
// Returns what the reading found; the samples go to samples.
StandRead read_stand(const ImportOptions& options, StandSeries& samples);

}  // namespace korvel
