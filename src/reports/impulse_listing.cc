#include "reports/impulse_listing.h"

#include "input/read_inputs.h"
#include "text/layout.h"

void write_impulse_listing(const Run& run) {
  Output listing = Output::file(result_path(run.in, "_saida_C.txt"));
  for (int32_t i = run.win.i_ti; i <= run.win.i_tf; ++i) {
    write_list(listing, {run.s.t(i) - run.in.ti, run.s.Ii(i)});
  }
  listing.close();
}
