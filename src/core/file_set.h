#pragma once
// Files written as one set, all or nothing: each file is written under its hidden name beside
// its own (Output::file), and the set puts every one in place only when every one is whole. A
// set dropped before commit() (a write failed, memory ran out, the work stopped) removes every
// hidden file and every folder it made, so the folder is left as it was found.

#include <memory>
#include <string>
#include <vector>

#include "core/output.h"

namespace korvel {

class FileSet {
 public:
  FileSet() = default;
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;
  ~FileSet();

  // Makes the folder and those above it where missing. Throws FileError naming the folder and
  // the cause when one cannot be made.
  void make_folder(const std::string& path);

  // The next file of the set, created under its hidden name. Throws FileError as Output::file.
  // The file added before is finished and lets go of its handle (Output::let_go): write each
  // file whole before adding the next.
  Output& add(const std::string& path);

  // Drops the file added last (one that is not to be written after all): its hidden file goes.
  void drop_last();

  // Checks that every file was written whole, then gives each its name in the order they were
  // added. Throws FileError (cannot_write, with the cause) naming the first file that was not;
  // the set is then dropped as above.
  void commit();

 private:
  std::vector<std::unique_ptr<Output>> files_;
  std::vector<std::string> made_;  // folders made, outermost first
  bool committed_ = false;
};

}  // namespace korvel
