#pragma once
// The bundled demo case in a fresh folder for runs of the real binary: its inputs, empty
// resultados/ and gnu/, and graficos 0 (no plots).

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace korvel {

struct DemoFolder {
  DemoFolder();
  std::filesystem::path at(const std::string& name) const { return dir.path() / name; }
  // Replaces line n (1-based) of a file of the folder.
  void replace_line(const std::string& name, int n, const std::string& by) const;

  TempDir dir;
};

}  // namespace korvel
