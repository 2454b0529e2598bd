#pragma once
// The bytes a stand-in plotter writes for an image that passes as drawn: the PNG signature, an
// IHDR chunk of 1 x 1 pixels, the given bytes, and the IEND chunk. The checks of the images
// look at the head and the end only; the bytes between tell the images apart.

#include <string>

namespace korvel {

// clang-format off
inline const std::string kPngHead("\x89PNG\r\n\x1A\n" "\0\0\0\x0DIHDR" "\0\0\0\x01\0\0\0\x01" "\x08\x02\0\0\0" "\x90\x77\x53\xDE", 33);
inline const std::string kPngEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
// clang-format on

inline std::string tiny_png(const std::string& inside) { return kPngHead + inside + kPngEnd; }

}  // namespace korvel
