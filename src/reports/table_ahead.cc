#include "reports/table_ahead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/errors.h"
#include "core/fp_mode.h"
#include "core/output.h"
#include "core/paths.h"
#include "core/worker_threads.h"
#include "reports/time_series_table.h"

namespace korvel {

namespace {

constexpr int64_t kAheadRows = 65536;  // rows the writer waits for before it formats them

}  // namespace

TableAhead::TableAhead(const Run& run, SolveProgress& progress)
    : run_(run),
      progress_(progress),
      path_(table_path(run.in)),
      hidden_(hidden_path(path_, ".parcial")) {
  if (!replaceable_by_rename(path_) || !replaceable_by_rename(hidden_)) return;
  hidden_note_ = HiddenPath(hidden_, HiddenPath::Kind::file);  // noted before it exists
  bool started = false;
  try {
    Output out = Output::file_in_place(hidden_);
    hidden_note_.made();
    started = start_thread(writer_,
                           [this, out = std::move(out)]() mutable { write_ahead(std::move(out)); });
  } catch (const FileError&) {
  }
  // No hidden file or no thread: the table is written at its turn.
  if (!started) {
    std::remove(hidden_.c_str());
    hidden_note_.release();
  }
}

void TableAhead::write_ahead(Output out) {
  set_flush_to_zero();
  try {
    write_table_head(out, run_.in);
    const bool add_ti = run_.in.torig == 1;
    const int64_t last = run_.win.i_tf;
    for (int64_t next = int64_t{run_.win.i_ti} + 1; next <= last && !stop_;) {
      const int64_t want = std::min(last, next + kAheadRows - 1);
      const int64_t ready = std::min(last, progress_.wait_for(want));
      if (ready < next) return;  // the solve stopped
      write_table_rows(out, run_, next, ready, add_ti);
      next = ready + 1;
    }
    out.close();
    complete_ = true;
  } catch (...) {
    failure_ = std::current_exception();
  }
}

TableAhead::~TableAhead() {
  if (writer_.joinable()) {  // the table never got its turn
    progress_.end();
    stop_ = true;
    writer_.join();
    std::remove(hidden_.c_str());
  }
  hidden_note_.release();
  if (releaser_.joinable()) releaser_.join();
}

bool TableAhead::finish() {
  writer_.join();
  if (!complete_) {
    std::remove(hidden_.c_str());
    hidden_note_.release();
  }
  if (failure_) {
    try {
      std::rethrow_exception(failure_);
    } catch (const FileError& e) {
      throw FileError(path_, 0, FileError::Kind::cannot_write, "", e.note);
    }
  }
  if (!complete_) return false;
  // One rename gives the new table the name, so there is always a whole table under it. Freeing
  // a large old table takes a while: it is held open across the rename and let go on another
  // thread while the run goes on.
  const int old = hold_file(path_);
  if (const int error_number = rename_over(hidden_, path_); error_number != 0) {
    release_file(old);
    std::remove(hidden_.c_str());
    hidden_note_.release();
    throw write_error(path_, error_number);
  }
  hidden_note_.release();
  if (old >= 0 && !start_thread(releaser_, [old] { release_file(old); })) release_file(old);
  return true;
}

}  // namespace korvel
