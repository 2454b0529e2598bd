#pragma once
// The import report, entrada/<nome>_importacao.txt (Windows-1252, CR LF): the stand file and
// what its reading found (the form, the header, the rows used and passed over with the first
// few quoted, the columns with their units and factors), what the conditioning did (rate,
// repeated times, gaps, tare, drift, pressure baseline), what the record holds, and the notes
// beside it: the source's digest, the values of the uncertainty file (and why one is 0), the
// grain and the propellant mass it gives.

#include <string>

#include "importer/conditioning.h"
#include "importer/import_options.h"
#include "importer/import_targets.h"
#include "importer/read_stand.h"
#include "importer/record_notes.h"

namespace korvel {

std::string import_report(const ImportOptions& options, const ImportTargets& targets,
                          const StandRead& read, const Conditioned& ready,
                          const RecordNotes& notes);

// A number of the report: rounded to digits significant digits, in plain form from 1e-6 to
// below 1e15, in exponent form outside (1.5e+308).
std::string report_number(double x, int digits = 6);

}  // namespace korvel
