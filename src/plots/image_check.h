#pragma once
// Whether a plotter left a whole image: a plotter that exits 0 may still have written nothing,
// an empty file, or bytes that are no image at all under the image's name.

#include <string>

namespace korvel {

// Why the file is not a whole PNG image, "" when it is: it begins with the PNG signature and
// an IHDR chunk of a width and a height above 0, and ends with the IEND chunk.
// "a imagem nao foi criada", "a imagem esta vazia", "a imagem nao e um PNG completo".
std::string image_fault(const std::string& path);

}  // namespace korvel
