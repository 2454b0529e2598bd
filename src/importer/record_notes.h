#pragma once
// What an import records about the firing beside its record, worked out before anything is
// written: the source note (entrada/korvel_origem.txt), the values of the uncertainty file
// (entrada/korvel_incerteza.txt), the grain (entrada/korvel_grao.txt) and the propellant mass
// of the case file, with the warnings they give.
//
// The uncertainty file is written for every import, so that every imported firing gets its
// budget: the noise of the baseline the tare used (its standard deviation and lag-one
// autocorrelation, the spikes the tare left out left out of it too), the tare subtracted (0
// with --sem-tara) and the standard uncertainty of the baseline's mean (with --sem-tara too: the
// file's zero is known no better), the resolution of the readings, and
// what the options add (--incerteza-relogio, --incerteza-massa, --incerteza-carga, 0 when not
// given; the copy of --calibracao's file), and the stand file's clock. What neither the record
// nor the options give is written "nao informada", never 0: without a quiet baseline the noise,
// its autocorrelation and the tare's uncertainty come from the quiet stretch after the burn
// (the file's zero kept, so the tare's uncertainty holds that stretch's level too), and without
// that either they are not known; a curve's knots are no readings and have no resolution.

#include <optional>
#include <string>

#include "core/run.h"
#include "importer/conditioning.h"
#include "importer/import_options.h"
#include "importer/import_targets.h"
#include "importer/read_stand.h"
#include "input/grain_file.h"
#include "input/import_notes.h"

namespace korvel {

struct RecordNotes {
  SourceOrigin origin;           // of the stand file
  UncertaintyInputs budget;      // the values of the uncertainty file (given, cal unset)
  bool baseline_noise = false;   // ruido, rho and u_tara were measured on a baseline
  std::optional<Grain> grain;    // the grain of the options
  std::optional<double> M;       // propellant mass for the case file [kg]: --massa, else the
                                 // grain's, else the stand file's own (a .eng header)
  std::string mass_warning;      // "AVISO: ..." when --massa is far from the grain's mass
  std::string range_warning;     // "AVISO: ..." when readings lie outside the calibration
  std::string sampling_warning;  // "AVISO: ..." when the burn holds few of the file's samples
};

RecordNotes note_record(const ImportOptions& options, const ImportTargets& targets,
                        const StandRead& read, const Conditioned& ready);

}  // namespace korvel
