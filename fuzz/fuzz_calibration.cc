// The calibration's readers on arbitrary bytes: the first byte chooses a .cal file or a points
// file (and the degree asked for), the rest is the file. A .cal either parses or gives a
// FileError naming it; points either give a fit whose .cal reads back whole, or a FileError.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calibration/calibration_fit.h"
#include "calibration/calibration_points.h"
#include "core/calibration.h"
#include "core/errors.h"
#include "input/calibration_file.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = data[0] % 2 == 0 ? "fuzz.cal" : "fuzz.csv";
  try {
    if (data[0] % 2 == 0) {
      const Calibration c = parse_calibration(bytes, path);
      if (c.a.size() != static_cast<std::size_t>(c.grau + 1)) std::abort();
      centred_reading_of_force(c, c.a[0]);
      return 0;
    }
    const CalibrationPoints p = read_calibration_points(bytes, path);
    const CalibrationFit fit = fit_calibration(p, (data[0] / 2) % 4, path);
    const Calibration back = parse_calibration(calibration_text(fit.cal, path), "back.cal");
    if (back.c != fit.cal.c || back.cov != fit.cal.cov) std::abort();
  } catch (const FileError& e) {
    if (e.path != path) std::abort();
  }
  return 0;
}
