/*
 * Runs the import's phases in order, passing their results along in Import; the folder is written
 * only once targets, samples, notes and draft are ready, so an earlier throw leaves that step
 * unreached.
 */
#include "importer/importer.h"

#include <utility>

#include "importer/import.h"
#include "importer/import_summary.h"

namespace korvel {

std::string import_stand_file(const ImportOptions& options) {
  Import im;
  im.targets = find_targets(options);
  im.read = read_stand(options, im.samples);
  im.ready = condition(std::move(im.samples), im.read.curve, conditioning_options(options));
  im.notes = note_record(options, im.targets, im.read, im.ready);
  im.draft = draft_case(options, im.targets, im.read, im.ready, im.notes);
  write_case_folder(im.targets, im.draft);
  return import_summary(options, im.targets, im.read, im.ready, im.notes, im.draft);
}

}  // namespace korvel
