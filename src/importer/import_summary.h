#pragma once
// The console lines of an import (ASCII): where the record went, its samples and rate, the tare
// and noise, the report, the case files written or kept, and what is left to fill in.

#include <string>

#include "importer/case_draft.h"
#include "importer/conditioning.h"
#include "importer/import_options.h"
#include "importer/import_targets.h"

namespace korvel {

// Lines ended with '\n'.
std::string import_summary(const ImportOptions& options, const ImportTargets& targets,
                           const Conditioned& ready, const CaseDraft& draft);

}  // namespace korvel
