#pragma once
// The names of a table's columns as words: folded to lower-case ASCII, split into words, and listed
// for messages. The stand files' importer and the calibration points read their column names so.

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// "1 \"Tempo\", 2 \"Massa\"": the columns, numbered from 1, for messages.
std::string listed_columns(const std::vector<std::string>& names);

// The name in lower-case ASCII, accents dropped (UTF-8 or Windows-1252), mu as u.
std::string folded(std::string_view name);

// The words of a name: folded, split at every character that is not a letter or a digit.
std::vector<std::string> name_words(std::string_view name);

}  // namespace korvel
