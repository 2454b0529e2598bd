#pragma once
// Reads ./entrada/param.txt, ./entrada/korvel_dados_geral.txt and the case file it names, one
// value per line, list-directed. Writes: every field of Inputs. Throws FileError on a missing
// file, a file that ends early or an unreadable value.

#include <cstddef>
#include <string>

#include "core/run.h"

namespace korvel {

inline constexpr std::size_t kTextLength = 90;        // case-file name, case name, title
inline constexpr std::size_t kRecordNameLength = 50;  // load-cell record name

void read_inputs(Inputs& in);

// The case file a general-data file names (its first value, trimmed). Throws FileError as
// read_inputs does.
std::string read_case_file_name(const std::string& general_data_path);

}  // namespace korvel
