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

// Why the working folder, which the user named folder ("" for the one the command started in),
// is no case folder: the line to tell ("ERRO: pasta docs: nao e uma pasta de ensaio (entrada/:
// nao existe)"), or "" when it has its entrada/ folder.
std::string not_a_case_folder(const std::string& folder);

// The case file a general-data file names (its first value, trimmed). Throws FileError as
// read_inputs does.
std::string read_case_file_name(const std::string& general_data_path);

}  // namespace korvel
