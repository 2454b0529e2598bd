#pragma once
// Input files are read whole, in large blocks, before their values are parsed.

#include <string>

namespace korvel {

// The whole file. Throws FileError (missing) when it cannot be opened or read, with the cause
// in its note unless the file does not exist (sem permissao, e uma pasta, ...).
std::string read_file(const std::string& path);

}  // namespace korvel
