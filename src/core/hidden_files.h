#pragma once
// The ways korvel makes a file or a folder under a hidden name, each noted for an interrupted
// run to remove (core/interruption.h) before it exists: besides these, Output::file and
// Output::file_in_place (core/output.h) and FileSet (core/file_set.h) write files, and
// platform::start_child (core/platform.h) starts processes. Nothing else in src/ writes a file
// or starts a process (tools/check_writers.py checks it).

#include <string>
#include <string_view>
#include <vector>

#include "core/interruption.h"

namespace korvel {

// Makes the folder, noted in `notes` before it exists; false when it cannot be made.
bool make_hidden_folder(const std::string& path, std::vector<HiddenPath>& notes);

// Puts at `to` the file `from`: a hard link, or a copy where `from` is itself a link (a link to
// a link would lead elsewhere from the hidden folder) or no link can be made. Noted in `notes`
// before it exists; a failure leaves nothing there to use (the plotter then finds no file).
void place_hidden_copy(const std::string& from, const std::string& to,
                       std::vector<HiddenPath>& notes);

// Writes bytes as the whole file at path, whose hidden path is noted already (a drawing
// folder's own script or table, noted when the folder was laid out); false when it fails.
bool write_noted_file(const std::string& path, std::string_view bytes);

}  // namespace korvel
