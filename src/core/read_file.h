#pragma once
// Input files are read whole, in large blocks, before their values are parsed.

#include <string>

namespace korvel {

// The whole file. Throws FileError (missing) when it cannot be opened or read (a folder, say).
std::string read_file(const std::string& path);

}  // namespace korvel
