#pragma once
// Helpers of the plot tests: whether a gnuplot can be found, and the header of a PNG image.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/run_binary.h"

namespace korvel {

// True when an executable named gnuplot lies in a folder of the PATH.
inline bool gnuplot_on_path() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (!dir.empty() && access((dir + "/gnuplot").c_str(), X_OK) == 0) return true;
  }
  return false;
}

struct PngInfo {
  bool valid = false;  // signature, IHDR chunk first, IEND chunk last
  uint32_t width = 0;
  uint32_t height = 0;
};

inline uint32_t big_endian(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t j = 0; j < 4; ++j) v = (v << 8) | static_cast<unsigned char>(b[at + j]);
  return v;
}

inline PngInfo png_info(const std::filesystem::path& p) {
  const std::string b = file_bytes(p);
  static const std::string signature("\x89PNG\r\n\x1a\n", 8);
  static const std::string iend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  PngInfo info;
  if (b.size() < 8 + 25 + 12 || b.compare(0, 8, signature) != 0) return info;
  if (big_endian(b, 8) != 13 || b.compare(12, 4, "IHDR") != 0) return info;
  info.width = big_endian(b, 16);
  info.height = big_endian(b, 20);
  info.valid = b.compare(b.size() - 12, 12, iend) == 0;
  return info;
}

// The image names of the ten plots, in the order of the scripts 2 to 11.
inline const char* const kImageSuffixes[] = {"_empuxo.png", "_fm.png", "_c.png",  "_p0.png",
                                             "_Cf.png",     "_Ee.png", "_Ds.png", "_gamma.png",
                                             "_T0.png",     "_R.png"};

}  // namespace korvel
