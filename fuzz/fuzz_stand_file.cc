// The importer's reader on arbitrary bytes: the first byte chooses the form (delimited text,
// .DAT, .eng) and the rate asked for, the rest is the file. Every file either gives samples that
// can be put on a fixed rate and tared, or a FileError naming the file; nothing else.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "importer/conditioning.h"
#include "importer/read_stand.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const names[] = {"fuzz.csv", "fuzz.DAT", "fuzz.eng"};
  ImportOptions o;
  o.file = names[data[0] % 3];
  o.frequency = (data[0] / 3) % 2 == 0 ? 0 : 1 + data[0] % 50;
  o.sort = (data[0] & 0x80) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    StandRead r = read_stand_file(bytes, o);
    if (r.s.t.size() != r.s.F.size() || r.s.t.size() != r.s.line.size()) std::abort();
    if (r.s.t.size() < 2) return 0;
    // Grids of more than a million samples are legal but too slow to fuzz.
    // (Sorting may bring any time to the end: the reach is the largest of them.)
    double reach = 0;
    for (double t : r.s.t) reach = std::max(reach, std::fabs(t));
    if (!(2 * reach * (o.frequency > 0 ? o.frequency : 1000) < 1e6)) return 0;
    FixedRate f = fix_rate(r.s, o.frequency, o.sort, r.curve, o.file);
    if (f.w < 1 || f.F.empty()) std::abort();
    tare_record(f.F, f.w, true, true);
  } catch (const FileError& e) {
    if (e.path != o.file) std::abort();
  }
  return 0;
}
