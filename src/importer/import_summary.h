#pragma once
// The console lines of an import (ASCII): where the record went, its samples and rate; every row
// passed over, merged, sorted or interpolated, how many and why (an AVISO when more than 1 % of
// the rows is passed over); the tare and noise, the spikes left out of it, an AVISO when there is
// no baseline, when the level stepped before the burn or when the burn is negative; an AVISO for
// readings outside the calibration and for a --massa far from the grain's; the report, the case
// files written or kept, and what is left to fill in.

#include <string>

#include "importer/case_draft.h"
#include "importer/conditioning.h"
#include "importer/import_options.h"
#include "importer/import_targets.h"
#include "importer/read_stand.h"
#include "importer/record_notes.h"

namespace korvel {

// Lines ended with '\n'.
std::string import_summary(const ImportOptions& options, const ImportTargets& targets,
                           const StandRead& read, const Conditioned& ready,
                           const RecordNotes& notes, const CaseDraft& draft);

}  // namespace korvel
