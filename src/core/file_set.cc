#include "core/file_set.h"

#include <filesystem>

#include "core/errors.h"
#include "core/platform.h"

namespace korvel {

namespace fs = std::filesystem;

FileSet::~FileSet() {
  if (committed_) return;
  files_.clear();  // an Output never closed removes its hidden file
  std::error_code ignored;
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove(fs_path(*it), ignored);
}

void FileSet::make_folder(const std::string& path) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path p = fs_path(path).lexically_normal(); !p.empty() && !fs::exists(p, error);
       p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, error) && error)
      throw FileError(path_name(*it), 0, FileError::Kind::refused,
                      "nao foi possivel criar a pasta (" + system_cause(error.value()) + ")");
    made_.push_back(path_name(*it));
  }
}

Output& FileSet::add(const std::string& path) {
  // The set's files are written one after another: the one before lets go of its handle, so a
  // set of many files holds one open (a campaign's child under a low limit of open files).
  if (!files_.empty()) files_.back()->let_go();
  files_.push_back(std::make_unique<Output>(Output::file(path)));
  return *files_.back();
}

void FileSet::drop_last() {
  if (!files_.empty()) files_.pop_back();  // an Output never closed removes its hidden file
}

void FileSet::commit() {
  for (const std::unique_ptr<Output>& f : files_) f->finish();
  for (const std::unique_ptr<Output>& f : files_) f->close();
  committed_ = true;
}

}  // namespace korvel
