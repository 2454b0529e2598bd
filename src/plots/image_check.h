#pragma once
// Whether a plotter left a whole image: a plotter that exits 0 may still have written nothing,
// an empty file, or bytes that are no image at all under the image's name.

#include <string>

#include "plots/run_command.h"

namespace korvel {

// Why the file is not a whole PNG image, "" when it is: it begins with the PNG signature and
// an IHDR chunk of a width and a height above 0, and ends with the IEND chunk.
// "a imagem nao foi criada", "a imagem esta vazia", "a imagem nao e um PNG completo".
std::string image_fault(const std::string& path);

// The warning for a plotter run, or "" when it drew the image: "AVISO: o grafico <image> nao
// foi desenhado (<why>)", why being the reason it did not start or was not waited for, the time
// limit, its exit code other than 0, or, after it exited with 0, what check says of the image
// ("" when whole; image_fault unless another check is given).
using ImageCheck = std::string (*)(const std::string& path);
std::string plot_warning(const ProcessResult& p, const std::string& image,
                         ImageCheck check = image_fault);

}  // namespace korvel
