#pragma once
// `korvel importar`: a stand file as it comes (delimited text with its header, columns, units,
// clock and zero; a .DAT file; a RASP .eng curve) made into a case folder that korvel runs:
// entrada/<nome>.txt (the load-cell record "t F" or "t F P", s, N, Pa absolute, at one integer
// rate, every value written to read back to the same double), entrada/<nome>_importacao.txt
// (what was done) and, when the folder has no input files yet, param.txt,
// korvel_dados_geral.txt and entrada/<nome>_caso.txt filled from the data and the options.
// Every file is written under a hidden name and renamed when whole; nothing existing is
// replaced without options.replace. A fault throws FileError before anything is written.

#include <optional>
#include <string>
#include <vector>

#include "importer/conditioning.h"
#include "importer/import_options.h"

namespace korvel {

// A stand file as read: its samples in SI units on the file's own clock, before the rate and
// the tare are fixed.
struct StandRead {
  std::string kind;                // "texto delimitado", "curva RASP .eng", ...
  StandSeries s;                   // t [s], F [N], P [Pa absolute] (empty without pressure)
  bool curve = false;              // knots of a published curve
  std::vector<std::string> notes;  // lines of the import report about the reading
  std::optional<double> M;         // a propellant mass the file gives [kg]
  std::string title;               // a title the file gives
  bool pressure = false;
};

// Reads the bytes of options.file by its form: .eng, .DAT, or delimited text. Throws FileError.
StandRead read_stand_file(const std::string& bytes, const ImportOptions& options);

// Imports and returns the console summary (lines ended with '\n').
std::string import_stand_file(const ImportOptions& options);

}  // namespace korvel
