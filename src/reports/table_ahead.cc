#include "reports/table_ahead.h"

#include <algorithm>
#include <cstdio>

#include "core/errors.h"
#include "core/fp_mode.h"
#include "core/paths.h"
#include "reports/time_series_table.h"

namespace korvel {

namespace {

constexpr int64_t kAheadRows = 65536;  // rows the writer waits for before it formats them

}  // namespace

TableAhead::TableAhead(const Run& run, SolveProgress& progress)
    : run_(run),
      progress_(progress),
      path_(table_path(run.in)),
      hidden_(hidden_path(path_, ".parcial")),
      old_(hidden_path(path_, ".antigo")) {
  if (!replaceable_by_rename(path_) || !replaceable_by_rename(hidden_) ||
      !replaceable_by_rename(old_)) {
    return;
  }
  try {
    Output out = Output::file(hidden_);
    writer_ = std::thread([this, out = std::move(out)]() mutable { write_ahead(std::move(out)); });
  } catch (...) {  // no hidden file or no thread: the table is written at its turn
    std::remove(hidden_.c_str());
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
  if (remover_.joinable()) remover_.join();
}

bool TableAhead::finish() {
  writer_.join();
  if (!complete_) std::remove(hidden_.c_str());
  if (failure_) {
    try {
      std::rethrow_exception(failure_);
    } catch (const FileError&) {
      throw FileError(path_, 0, FileError::Kind::cannot_write, "");
    }
  }
  if (!complete_) return false;
  // Freeing a large old table takes a while: it is moved aside and removed while the run goes on.
  const bool old_aside = std::rename(path_.c_str(), old_.c_str()) == 0;
  if (std::rename(hidden_.c_str(), path_.c_str()) != 0) {
    std::remove(hidden_.c_str());
    if (old_aside) std::rename(old_.c_str(), path_.c_str());
    throw FileError(path_, 0, FileError::Kind::cannot_write, "");
  }
  if (old_aside) {
    try {
      remover_ = std::thread([old = old_] { std::remove(old.c_str()); });
    } catch (...) {
      std::remove(old_.c_str());
    }
  }
  return true;
}

}  // namespace korvel
