#pragma once
// Fields and records of the machine-readable files (RFC 4180, UTF-8): fields separated by
// commas, records ended with CR LF, a text quoted when it holds a comma, a quote or a line end.
// Numbers use '.' and the shortest decimal form that reads back as the same double; NaN and the
// infinities are written "nan", "inf" and "-inf", which Python's float() and pandas read.

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

std::string csv_number(double x);
// The same appended to out, without a string of its own (for long series).
void append_csv_number(std::string& out, double x);
// A text field; bytes that are not UTF-8 are read as Windows-1252 (utf8_text).
std::string csv_text(std::string_view utf8);
// The fields joined with commas, with the record end.
std::string csv_record(const std::vector<std::string>& fields);

// Windows-1252 text (the input files' and the reports' encoding) as UTF-8; the five codes that
// Windows-1252 leaves undefined become U+FFFD.
std::string utf8_from_1252(std::string_view text);
// Text that should be UTF-8 (a folder's name, as the system gives it) made valid UTF-8: its
// valid sequences kept, every other byte read as Windows-1252 (a name copied from a FAT medium),
// so that every reader of a UTF-8 file reads it.
std::string utf8_text(std::string_view bytes);
// UTF-8 text (folder names) as Windows-1252; a character without a Windows-1252 code, and a
// byte that is not valid UTF-8, become "?".
std::string windows1252_from_utf8(std::string_view text);

}  // namespace korvel
