#pragma once
// The texts of the run record are fixed-length fields as read (case name, title, file names);
// every file name, file header and plot script uses them without their blanks around.

#include <string_view>

namespace korvel {

// A fixed-length text left-adjusted and cut after its last non-blank character.
inline std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace korvel
