#pragma once
// The import-wide record: what each phase of `korvel importar` works out, one part per phase,
// in the order of the phases. Each part is written by its phase and only read by the later
// ones; a phase's signature names the parts it reads (const) and returns the one it writes.

#include "importer/case_draft.h"
#include "importer/conditioning.h"
#include "importer/import_targets.h"
#include "importer/read_stand.h"
#include "importer/record_notes.h"

namespace korvel {

struct Import {
  // find_targets: the case folder, the names of its files and which of them are written,
  // decided before anything is read.
  ImportTargets targets;
  // read_stand: what the reading of the stand file found (its form, header, columns and units,
  // the calibration, its digest), for the notes, the draft and the report.
  StandRead read;
  // read_stand: the samples as read, t [s], F [N], P [Pa absolute] on the file's own clock;
  // condition takes them over (empty after it).
  StandSeries samples;
  // condition: the record at one integer rate, tared, its noise and pressure baseline.
  Conditioned ready;
  // note_record: the source note, the uncertainty file's values, the grain and the mass.
  RecordNotes notes;
  // draft_case: every file to write, the report last; it refers to ready's samples, so an
  // Import is neither copied nor moved once drafted.
  CaseDraft draft;
};

}  // namespace korvel
