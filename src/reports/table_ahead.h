#pragma once
// The time-series table written while the pressure is still being reconstructed.
//
// Life cycle:
// 1. Made just before the solve, with the solve's progress: where the table's name is free or
//    held by a plain file (and so are the hidden names beside it), a hidden file
//    ./resultados/.<caso>_saida_B.txt.parcial is created and a writer thread starts. A link or a
//    device named as the table, a hidden file that cannot be created or a thread that cannot
//    start: nothing is written ahead and the table is written at its turn, as always (and still
//    under a hidden name first, see Output::file).
// 2. While the solve runs, the writer formats the rows of the samples the solve has published,
//    in order, into the hidden file. Until the table's turn the run's series and window must
//    not change, but for the solve's own samples as it publishes them.
// 3. At the table's turn, finish() waits for the last rows, closes the hidden file and gives it
//    the table's name in one rename over an earlier table, whose bytes are freed in the
//    background.
// 4. A run that stops before the table's turn (ERRO 01, a failed write) destroys the object:
//    the writer stops and the hidden file is removed, so the table of an earlier run stays. An
//    interrupted run removes it too (core/interruption.h).

#include <atomic>
#include <exception>
#include <string>
#include <thread>

#include "core/interruption.h"
#include "core/output.h"
#include "core/run.h"
#include "core/solve_progress.h"

namespace korvel {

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
  // Waits until the table of an earlier run is freed.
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
  std::string path_;        // the table
  std::string hidden_;      // the file being written
  HiddenPath hidden_note_;  // hidden_, for an interrupted run to remove
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;
  bool complete_ = false;  // every row written and the hidden file closed
  std::jthread writer_;
  std::jthread releaser_;  // lets go of the table of an earlier run
};

}  // namespace korvel
