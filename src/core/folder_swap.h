#pragma once
// A folder replaced by a new one in one step, so that a stop at any instant (a kill, a full
// disk, memory running out) leaves the old folder or the new one, never a mix. The new folder
// is built as a hidden sibling, .<name>.novo: it starts with the entries of the old one that
// are kept (hard links where the system allows, copies elsewhere), the new files are written
// into it, and commit() exchanges it with the old folder in one rename (renameat2 with
// RENAME_EXCHANGE on Linux). Where the system has no such exchange (Windows, some network
// file systems) the old folder is first renamed to .<name>.anterior and the new one takes its
// name; a stop between the two leaves the old folder under that name, which the next
// FolderSwap of the same folder puts back before it begins. A swap dropped before commit()
// removes the new folder whatever it holds; after commit() the old one goes.

#include <string>
#include <vector>

namespace korvel {

class FolderSwap {
 public:
  // Begins the new folder for folder (which need not exist), with every entry of the old one
  // whose name is not in replaced. Throws FileError naming the folder and the cause.
  FolderSwap(const std::string& folder, const std::vector<std::string>& replaced);
  FolderSwap(const FolderSwap&) = delete;
  FolderSwap& operator=(const FolderSwap&) = delete;
  ~FolderSwap();

  // The path inside the new folder of a path inside the old one (folder + "/" + name).
  std::string inside(const std::string& path) const;

  // Puts the new folder in the old one's place. Throws FileError when it cannot.
  void commit();

 private:
  std::string folder_;    // the folder, as given
  std::string building_;  // the hidden new folder
  std::string earlier_;   // where the old folder goes when it cannot be exchanged
  bool committed_ = false;
};

}  // namespace korvel
