/*
 * Makes hidden folders and copies in a fixed order, note first, then the attempt, then made(), and
 * writes files whose path is already noted.
 */
#include "core/hidden_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/platform.h"

namespace korvel {

namespace fs = std::filesystem;

bool make_hidden_folder(const std::string& path, std::vector<HiddenPath>& notes) {
  notes.emplace_back(path, HiddenPath::Kind::folder);  // noted before it exists
  std::error_code ec;
  const bool made = fs::create_directory(fs_path(path), ec) && !ec;
  // Called after a failure too: until then the interruption handler counts the path as being made
  // and waits for it.
  notes.back().made();
  return made;
}

void place_hidden_copy(const std::string& from, const std::string& to,
                       std::vector<HiddenPath>& notes) {
  notes.emplace_back(to, HiddenPath::Kind::file);
  std::error_code ec;
  const fs::path source = fs_path(from);
  const fs::path at = fs_path(to);
  const bool link = fs::is_symlink(source, ec);
  if (!link) fs::create_hard_link(source, at, ec);
  if (link || ec) fs::copy_file(source, at, ec);
  notes.back().made();
}

bool write_noted_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(fs_path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only here; the state is tested afterwards.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace korvel
