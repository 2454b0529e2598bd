/*
 * Records which stand file a firing came from and reads that record back. source_origin makes it
 * from a name and the bytes or their digest, origin_file_text lays it out as name, size and
 * digest, and read_origin_file takes the three in that same order. read_import_notes then copies
 * them into the run's notes.
 */
#include "input/import_notes.h"

#include <filesystem>

#include "core/errors.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/sha256.h"
#include "input/input_writer.h"
#include "text/csv.h"
#include "text/list_input.h"

namespace korvel {

namespace {

constexpr std::size_t kNameLength = 255;
constexpr std::size_t kDigestDigits = 64;

uint64_t read_size(ListReader& f) {
  const std::string text = f.read_text(kNameLength);
  uint64_t size = 0;
  // Read as text so that a sign, a point or an exponent is refused. Once whole is false it stays
  // false and size stops growing, so a long run of digits cannot overflow it.
  bool whole = !text.empty() && text.size() <= 19;  // 19 digits always fit 64 bits
  for (char c : text) {
    whole = whole && c >= '0' && c <= '9';
    if (whole) size = size * 10 + static_cast<uint64_t>(c - '0');
  }
  if (!whole) {
    throw FileError(f.path(), f.line(), FileError::Kind::unreadable, printable_text(text),
                    "o tamanho do arquivo em bytes, um numero inteiro");
  }
  return size;
}

std::string read_digest(ListReader& f) {
  std::string text = f.read_text(kNameLength);
  bool hex = text.size() == kDigestDigits;
  for (char& c : text) {
    // c is a reference, so the returned text itself becomes lower case; a digest typed in capitals
    // is accepted and ends up in the form SourceOrigin promises.
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  }
  if (!hex) {
    throw FileError(f.path(), f.line(), FileError::Kind::unreadable, printable_text(text),
                    "o SHA-256 do arquivo, 64 algarismos hexadecimais");
  }
  return text;
}

bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

}  // namespace

SourceOrigin source_origin(std::string_view file_name, std::string_view bytes) {
  return source_origin(file_name, bytes.size(), sha256_hex(bytes));
}

SourceOrigin source_origin(std::string_view file_name, uint64_t size, std::string sha256) {
  SourceOrigin o;
  // Folders are dropped here: "dados/ensaio.txt" becomes "ensaio.txt".
  const std::string name = path_name(fs_path(file_name).filename());
  // A name is UTF-8 on Linux and already in the system's code page (Windows-1252) on Windows.
  o.name = platform::names_in_windows1252() ? name : windows1252_from_utf8(name);
  o.size = size;
  o.sha256 = std::move(sha256);
  return o;
}

std::string origin_file_text(const SourceOrigin& o) {
  return input_line(input_text(o.name), "arquivo de origem da bancada") +
         input_line(std::to_string(o.size), "tamanho do arquivo de origem (bytes)") +
         input_line(o.sha256, "SHA-256 do arquivo de origem");
}

SourceOrigin read_origin_file(const std::string& path) {
  ListReader f = ListReader::open(path);
  SourceOrigin o;
  o.name = f.read_text(kNameLength);
  o.size = read_size(f);
  o.sha256 = read_digest(f);
  return o;
}

void read_import_notes(Run& run) {
  ImportNotes& notes = run.notes;
  // Cleared first, so that without a file no earlier origin lingers in the run; source_given is
  // set only once the whole file has been read without a fault.
  notes = ImportNotes{};
  if (const std::string path = origin_file_path(); exists(path)) {
    const SourceOrigin o = read_origin_file(path);
    notes.source_given = true;
    notes.source_name = o.name;
    notes.source_size = o.size;
    notes.source_sha256 = o.sha256;
  }
}

}  // namespace korvel
