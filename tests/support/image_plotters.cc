/*
 * Writes shell scripts that play a plotter with a known outcome. write_image_plotter puts a common
 * start before the body of the chosen ImagePlotter; that start sets ROOT and out, which the bodies
 * use.
 */
#include "support/image_plotters.h"

#include "support/case_folder.h"
#include "support/tiny_png.h"

namespace korvel {

namespace fs = std::filesystem;

std::vector<ImagePlotter> image_plotters(const std::string& inside) {
  return {
      {"random bytes", "head -c 300 /dev/urandom > \"$out\"\n", false},
      {"killed while drawing", "printf meia > \"$out\"; kill -9 $$\n", false},
      {"exits 3", "cat \"$ROOT/png_head\" > \"$out\"; exit 3\n", false},
      {"draws",
       "{ cat \"$ROOT/png_head\"; printf " + inside + "; cat \"$ROOT/png_end\"; } > \"$out\"\n",
       true},
  };
}

fs::path write_image_plotter(const fs::path& root, const ImagePlotter& p) {
  write_file(root / "png_head", kPngHead);
  write_file(root / "png_end", kPngEnd);
  const fs::path plotter = root / "plotter.sh";
  // sed prints what stands between the quotes of the script's line, so "set out 'a.png'" in the
  // file $1 makes out a.png.
  write_file(plotter, "#!/bin/sh\nROOT='" + root.string() +
                          "'\nout=$(sed -n \"s/^set out '\\(.*\\)'$/\\1/p\" \"$1\")\n" + p.body);
  // Without the execute right the script could not be started by its path.
  fs::permissions(plotter, fs::perms::owner_all);
  return plotter;
}

std::vector<std::string> hidden_names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
  return names;
}

}  // namespace korvel
