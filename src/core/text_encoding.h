#pragma once
// Windows-1252 (the input files' and the reports' encoding) and UTF-8 (the console's, the CSV
// files'), one character at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel {

// The character of a Windows-1252 code; 0 for the five codes it leaves undefined.
char32_t from_windows1252(unsigned char code);
// The Windows-1252 code of a character; -1 where it has none.
int windows1252_code(char32_t c);
// The character in UTF-8.
void put_utf8(std::string& out, char32_t c);
// The length of the UTF-8 sequence at text[k] (shortest form, no surrogates) and its character;
// 0 when the bytes there are no such sequence.
std::size_t utf8_at(std::string_view text, std::size_t k, char32_t& c);

}  // namespace korvel
