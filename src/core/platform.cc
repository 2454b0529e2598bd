#include "core/platform.h"

// What is the same on every system; the rest is in platform_posix.cc and platform_windows.cc.

namespace korvel {

std::string program_from_here(const std::string& program) {
  const std::filesystem::path path = fs_path(program);
  if (!path.has_parent_path() || !path.is_relative()) return program;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? program : path_name(absolute);
}

namespace platform {

std::string quoted_argument(const std::string& arg) {
  std::string out = "\"";
  std::size_t backslashes = 0;  // before the character at hand
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  return out + "\"";
}

}  // namespace platform

}  // namespace korvel
