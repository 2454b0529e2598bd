#pragma once
// The case folder an import makes, drafted before anything is written: the load-cell record,
// and, where the targets say so, param.txt, korvel_dados_geral.txt and the case file filled
// from the data and the options (a propellant mass or throat that neither gives is written as a
// placeholder that the run refuses, naming its line), the source note, the uncertainty file with
// the copy of the calibration it names, the grain file, and the import report. Every file of the
// draft is written with the others or none is (write_case_folder); an optional input file is one
// more entry of files.

#include <functional>
#include <string>
#include <vector>

#include "core/output.h"
#include "importer/conditioning.h"
#include "importer/import_options.h"
#include "importer/import_targets.h"
#include "importer/read_stand.h"
#include "importer/record_notes.h"

namespace korvel {

// One file of the draft: its bytes, or a writer for one too large to hold twice (the record).
struct DraftFile {
  std::string path;
  std::string bytes;
  std::function<void(Output&)> write = {};
};

struct CaseDraft {
  std::vector<DraftFile> files;      // in the order they are written
  std::vector<std::string> to_fill;  // what the user must still give ("M (linha 5 de ...)")
};

// The record and the input files the targets say, without the report. The draft refers to
// ready's samples, which must outlive it.
CaseDraft draft_inputs(const ImportOptions& options, const ImportTargets& targets,
                       const StandRead& read, const Conditioned& ready, const RecordNotes& notes);

// The whole draft: draft_inputs, then the import report (import_report), written last.
CaseDraft draft_case(const ImportOptions& options, const ImportTargets& targets,
                     const StandRead& read, const Conditioned& ready, const RecordNotes& notes);

// Writes every file of the draft, making entrada/, resultados/ and gnu/ where missing, all or
// nothing (FileSet). Throws FileError naming the file or folder that could not be written.
void write_case_folder(const ImportTargets& targets, const CaseDraft& draft);

}  // namespace korvel
