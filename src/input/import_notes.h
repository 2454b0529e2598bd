#pragma once
// The note that `korvel importar` leaves in ./entrada/ beside the record, so that the reports can
// say where a firing's numbers came from: korvel_origem.txt, optional and written like the other
// input files (one value per line, list-directed, a comment may follow the value): the stand
// file's name between apostrophes (an apostrophe in it doubled), its size in bytes, its SHA-256
// in 64 hexadecimal digits. (The noise and tare of the baseline come with the uncertainty file.)

#include <cstdint>
#include <string>
#include <string_view>

#include "core/run.h"

namespace korvel {

struct SourceOrigin {
  std::string name;    // without folders, Windows-1252
  uint64_t size = 0;   // [bytes]
  std::string sha256;  // 64 lower-case hexadecimal digits
};

// The origin of the bytes of a file named file_name (UTF-8, folders dropped).
SourceOrigin source_origin(std::string_view file_name, std::string_view bytes);
// The same for a file of that size whose digest is known.
SourceOrigin source_origin(std::string_view file_name, uint64_t size, std::string sha256);

// The text of korvel_origem.txt: Windows-1252, CR LF, each value with its comment.
std::string origin_file_text(const SourceOrigin& origin);

// Reads korvel_origem.txt. Throws FileError for a file that cannot be read, ends early, or holds
// a size that is not a whole number of bytes or a digest that is not 64 hexadecimal digits.
SourceOrigin read_origin_file(const std::string& path);

// The phase: the file, when it exists. Writes: notes. Throws FileError for a faulty one.
void read_import_notes(Run& run);

}  // namespace korvel
