#pragma once
// Stand-in plotters for the tests of images that take their names only when whole: shell
// scripts that read the image their script names (its `set out '...'` line) and then fail,
// are killed, write no PNG, or draw tiny_png(inside).

#include <filesystem>
#include <string>
#include <vector>

namespace korvel {

struct ImagePlotter {
  const char* what;
  std::string body;  // after $out is the image the script names
  bool drawn;        // whether it leaves a whole image
};

// Random bytes, killed while drawing, a PNG head and exit 3, and one that draws.
std::vector<ImagePlotter> image_plotters(const std::string& inside);

// Writes the plotter at root/plotter.sh (and the PNG parts it copies beside it); its path.
std::filesystem::path write_image_plotter(const std::filesystem::path& root, const ImagePlotter& p);

// The names in a folder that begin with a dot.
std::vector<std::string> hidden_names(const std::filesystem::path& folder);

}  // namespace korvel
