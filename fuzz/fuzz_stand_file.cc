// The importer's phases on arbitrary bytes: the first byte chooses the form (delimited text,
// .DAT, .eng), the rate asked for and the options, the rest is the file. Every file either goes
// through reading, conditioning, the notes (an uncertainty file its reader takes), the draft of
// the case, the report and the summary, or gives a FileError naming the file; nothing else.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "importer/case_draft.h"
#include "importer/conditioning.h"
#include "importer/import_report.h"
#include "importer/import_summary.h"
#include "importer/read_stand.h"
#include "importer/record_notes.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const names[] = {"fuzz.csv", "fuzz.DAT", "fuzz.eng"};
  ImportOptions o;
  o.file = names[data[0] % 3];
  o.frequency = (data[0] / 3) % 2 == 0 ? 0 : 1 + data[0] % 50;
  o.sort = (data[0] & 0x80) != 0;
  o.drift = (data[0] & 0x40) != 0;
  o.invert = (data[0] & 0x20) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    StandFile r = read_stand_file(bytes, o);
    if (r.s.t.size() != r.s.F.size() || r.s.t.size() != r.s.line.size()) std::abort();
    for (double F : r.s.F)
      if (!std::isfinite(F)) std::abort();
    if (r.s.t.size() < 2) return 0;
    // Grids of more than a million samples are legal but too slow to fuzz. A grid spans the
    // times (a curve's twice over, with its margins); sorting may bring any time to an end.
    const auto [lo, hi] = std::minmax_element(r.s.t.begin(), r.s.t.end());
    const double span = std::max(*hi - *lo, std::min(std::fabs(*lo), std::fabs(*hi)));
    if (!(2 * (span + 1) * (o.frequency > 0 ? o.frequency : 1000) < 1e6)) return 0;
    const Conditioned c = condition(std::move(r.s), r.curve, conditioning_options(o));
    if (c.r.w < 1 || c.r.F.empty()) std::abort();
    ImportTargets t;
    t.folder = ".";
    t.name = "fuzz";
    t.case_file = "./entrada/fuzz_caso.txt";
    t.write_parameters = t.write_general = t.write_case = true;
    t.write_origin = t.write_uncertainty = true;
    const RecordNotes n = note_record(o, t, r, c);
    // The uncertainty file holds what its reader takes (forces far beyond any cell aside, whose
    // squares no double holds): each value not known (NaN) or a number in its range.
    const UncertaintyInputs& b = n.budget;
    const double largest = *std::max_element(c.r.F.begin(), c.r.F.end());
    const double smallest = *std::min_element(c.r.F.begin(), c.r.F.end());
    if (std::max(largest, -smallest) < 1e150) {
      for (double x : {b.ruido, b.u_tara, b.resolucao})
        if (!std::isnan(x) && !(x >= 0 && std::isfinite(x))) std::abort();
      if ((!std::isnan(b.rho) && !(std::fabs(b.rho) < 1)) || !std::isfinite(b.tara)) std::abort();
    }
    for (double x : {b.taxa_mediana, b.taxa_minima, b.taxa_desvio, b.maior_lacuna})
      if (!std::isnan(x) && !(x >= 0 && std::isfinite(x))) std::abort();
    const CaseDraft d = draft_case(o, t, r, c, n);
    // The six input files and the report, last.
    if (d.files.size() != 7 || import_report(o, t, r, c, n).empty()) std::abort();
    if (import_summary(o, t, r, c, n, d).empty()) std::abort();
  } catch (const FileError& e) {
    if (e.path != o.file) std::abort();
  }
  return 0;
}
