#include "importer/importer.h"

#include "importer/case_draft.h"
#include "importer/conditioning.h"
#include "importer/import_report.h"
#include "importer/import_summary.h"
#include "importer/import_targets.h"
#include "importer/read_stand.h"
#include "importer/record_notes.h"

namespace korvel {

std::string import_stand_file(const ImportOptions& options) {
  const ImportTargets targets = find_targets(options);
  StandRead read = read_stand(options);
  const Conditioned ready = condition(std::move(read.s), read.curve, options);
  const RecordNotes notes = note_record(options, targets, read, ready);
  CaseDraft draft = draft_case(options, targets, read, ready, notes);
  draft.files.push_back({targets.report, import_report(options, targets, read, ready, notes)});
  write_case_folder(targets, draft);
  return import_summary(options, targets, read, ready, notes, draft);
}

}  // namespace korvel
