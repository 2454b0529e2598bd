/*
 * Builds a replacement folder beside the old one and swaps the two by rename. The constructor
 * restores or clears what an earlier swap left, then fills the new folder with the kept entries.
 * The caller writes its files to the paths inside() gives, commit() makes the change, and the
 * destructor removes the folder that lost, guided by committed_.
 */
#include "core/folder_swap.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/errors.h"
#include "core/paths.h"
#include "core/platform.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refuse(const std::string& folder, const std::error_code& error) {
  throw FileError(folder, 0, FileError::Kind::refused,
                  "nao foi possivel substituir a pasta (" + system_cause(error.value()) + ")");
}

// The entry at from, at to: a hard link of a file, or a copy where links fail; a folder copied
// with links inside.
void keep_entry(const fs::path& from, const fs::path& to, std::error_code& error) {
  // symlink_status looks at the link itself, so a link to a folder is kept as a link and not
  // walked into.
  const fs::file_status s = fs::symlink_status(from, error);
  if (error) return;
  if (fs::is_symlink(s)) {
    fs::copy_symlink(from, to, error);
  } else if (fs::is_directory(s)) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
    if (error) {
      fs::remove_all(to, error);
      fs::copy(from, to, fs::copy_options::recursive, error);
    }
  } else {
    fs::create_hard_link(from, to, error);
    if (error) fs::copy_file(from, to, error);
  }
}

}  // namespace

FolderSwap::FolderSwap(const std::string& folder, const std::vector<std::string>& replaced)
    : folder_(folder),
      building_(hidden_path(folder, ".novo")),
      earlier_(hidden_path(folder, ".anterior")) {
  std::error_code error;
  const fs::path old = fs_path(folder_);
  // A swap stopped between its two renames left the old folder aside: it comes back.
  if (!fs::exists(old, error) && fs::is_directory(fs_path(earlier_), error)) {
    fs::rename(fs_path(earlier_), old, error);
    if (error) refuse(folder_, error);
  }
  fs::remove_all(fs_path(building_), error);  // of a swap that was stopped
  // Must follow the restore above: until then this could be the one copy of the old folder.
  fs::remove_all(fs_path(earlier_), error);
  fs::create_directory(fs_path(building_), error);
  if (error) refuse(folder_, error);
  if (!fs::is_directory(old, error)) return;
  for (const fs::directory_entry& e : fs::directory_iterator(old, error)) {
    const std::string name = path_name(e.path().filename());
    if (std::find(replaced.begin(), replaced.end(), name) != replaced.end()) continue;
    keep_entry(e.path(), fs_path(building_) / e.path().filename(), error);
    if (error) refuse(folder_, error);
  }
  // A folder that cannot be opened gives an empty iteration with error set, so the loop is skipped
  // and the fault shows here.
  if (error) refuse(folder_, error);
}

FolderSwap::~FolderSwap() {
  std::error_code ignored;
  fs::remove_all(fs_path(building_), ignored);  // the new folder not used, or the old one
  // Without a commit, earlier_ may hold the old folder after a failed rename back, so it is left
  // for the next swap to restore.
  if (committed_) fs::remove_all(fs_path(earlier_), ignored);
}

std::string FolderSwap::inside(const std::string& path) const {
  // The separator test keeps siblings out: for folder "out", "out/a.csv" becomes building_ +
  // "/a.csv", but "out2/a.csv" comes back unchanged.
  if (path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0 ||
      (path[folder_.size()] != '/' && path[folder_.size()] != '\\'))
    return path;  // not inside the folder
  return building_ + path.substr(folder_.size());
}

void FolderSwap::commit() {
  std::error_code error;
  const fs::path old = fs_path(folder_), built = fs_path(building_);
  if (fs::is_directory(old, error)) {
    // False with error clear leads to the two renames; false with error set is a refusal.
    if (!platform::exchange_names(building_, folder_, error)) {
      if (error) refuse(folder_, error);
      fs::rename(old, fs_path(earlier_), error);
      if (error) refuse(folder_, error);
      fs::rename(built, old, error);
      if (error) {
        // A separate code for the rename back, so that error still holds the cause to report.
        std::error_code ignored;
        fs::rename(fs_path(earlier_), old, ignored);
        refuse(folder_, error);
      }
    }
  } else {
    fs::rename(built, old, error);
    if (error) refuse(folder_, error);
  }
  committed_ = true;
}

}  // namespace korvel
