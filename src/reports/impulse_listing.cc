/*
 * Lists the impulse samples of the window against time counted from ti. Filling also closes the
 * file, so a listing is filled once.
 */
#include "reports/impulse_listing.h"

#include "core/parallel_rows.h"
#include "core/paths.h"
#include "text/layout.h"

namespace korvel {

Output create_impulse_listing(const Run& run) {
  return Output::file(result_path(run.in, "_saida_C.txt"));
}

void write_impulse_listing(const Run& run) {
  Output listing = create_impulse_listing(run);
  fill_impulse_listing(listing, run);
}

void fill_impulse_listing(Output& listing, const Run& run) {
  // The row callback uses only i and the run, so no row depends on another.
  write_rows(listing, run.win.i_ti, run.win.i_tf, [&run](Output& rows, int64_t i) {
    const auto k = static_cast<int32_t>(i);
    write_list(rows, {run.s.t(k) - run.in.ti, run.s.Ii(k)});
  });
  listing.close();
}

}  // namespace korvel
