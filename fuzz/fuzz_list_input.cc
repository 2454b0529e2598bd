// List-directed reading of arbitrary bytes: the first byte chooses the kind of value, the rest is
// the file. Every read either gives a value or a FileError naming the file; nothing else.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "text/list_input.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int kind = data[0] % 4;
  ListReader r("fuzz.txt", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    for (int k = 0; k < 1000; ++k) {
      switch (kind) {
        case 0:
          if (r.read_text(90).size() > 90) std::abort();
          break;
        case 1:
          r.read_integer();
          break;
        case 2:
          if (!std::isfinite(r.read_real())) std::abort();  // NaN, Inf, overflow are refused
          break;
        default: {
          double pair[2];
          r.read_reals(pair, 2);
          break;
        }
      }
    }
  } catch (const FileError& e) {
    if (e.path != "fuzz.txt" || e.line < 1) std::abort();
  }
  return 0;
}
