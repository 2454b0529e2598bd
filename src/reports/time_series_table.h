#pragma once
// The time-series table ./resultados/<caso>_saida_B.txt: file header, column titles and one row
// of seventeen values per window sample i_ti + 1 .. i_tf, the properties, the optimum area ratio
// and exit diameter recomputed at each sample's P0. With torig = 1, ti is first added to every t,
// and t keeps that for the rest of the run.
// Reads: t, F, fm, c_inst, P0, FP, FQML, rq, i_ti, i_tf, ti, dt, pa, Dg, Ag, propellant, torig.
// Writes: t (torig = 1).

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>

#include "run/run.h"
#include "run/solve_progress.h"
#include "text/output.h"

// The table written while the pressure is still being reconstructed: its rows go to a hidden
// file beside it as soon as their samples are solved, and at the table's turn the hidden file
// takes the table's name. Only where the name is free or held by a plain file; a link or a
// device named as the table is written at its turn, as always. Until then the run's series and
// window must not change, but for the solve's own samples as it publishes them.
class TableAhead {
 public:
  TableAhead(const Run& run, SolveProgress& progress);
  TableAhead(const TableAhead&) = delete;
  TableAhead& operator=(const TableAhead&) = delete;
  // A table that never got its turn (the run stopped): the writer stops, the hidden file goes.
  // Waits until the table of an earlier run is removed.
  ~TableAhead();

  bool writing() const { return writer_.joinable(); }
  // Waits for the last rows and gives the file the table's name; false when the rows did not
  // all come (the table is then to be written at its turn). Throws FileError naming the table
  // when a write failed.
  bool finish();

 private:
  void write_ahead(Output out);

  const Run& run_;
  SolveProgress& progress_;
  std::string path_;    // the table
  std::string hidden_;  // the file being written
  std::string old_;     // the table of an earlier run, moved aside to be removed
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;
  bool complete_ = false;  // every row written and the hidden file closed
  std::thread writer_;
  std::thread remover_;
};

// Writes the table, or gives the one written ahead its name.
void write_time_series_table(Run& run, Output& log, TableAhead* ahead = nullptr);

// The rows of the samples i_ti + 1 .. i_tf, 254 bytes each.
void write_table_rows(Output& out, const Run& run);
