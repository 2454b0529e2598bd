#include "support/demo_folder.h"

namespace korvel {

namespace fs = std::filesystem;

DemoFolder::DemoFolder() {
  copy_tree(fs::path(KORVEL_SOURCE_DIR) / "examples/demo", dir.path());
  for (const char* out : {"resultados", "gnu"}) {
    for (auto& e : fs::directory_iterator(dir.path() / out)) fs::remove(e.path());
  }
  replace_line("entrada/demo_caso.txt", 9, "0");
}

void DemoFolder::replace_line(const std::string& name, int n, const std::string& by) const {
  const std::string t = file_bytes(at(name));
  std::size_t start = 0;
  for (int k = 1; k < n; ++k) start = t.find('\n', start) + 1;
  write_file(at(name), t.substr(0, start) + by + t.substr(t.find('\n', start)));
}

}  // namespace korvel
