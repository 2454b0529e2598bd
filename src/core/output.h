#pragma once
// A destination of text records: an output file, the console or memory (for tests). Records are
// built at the end of a buffer and ended with CR LF; the buffer goes to the file in large blocks
// (and at flush()), to the console at every record end.
//
// An output file replaces an older one only when it is whole: where the name is free or held by
// a plain file (replaceable_by_rename), the records go to a hidden file beside it,
// ".<name>.parcial", which takes the name at close() in one rename. So no name ever holds a
// half-written file, and an older file stays whole until the new one replaces it; an output
// dropped without close() (the run stopped) removes its hidden file, and so does an interrupted
// run (core/interruption.h). A link, a device or a file with other names is written through, in
// place.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/interruption.h"

namespace korvel {

class Output {
 public:
  // Creates the file, or replaces an older one at close() (see above). Throws FileError
  // (cannot_write, with the cause) when it cannot be created.
  static Output file(const std::string& path);
  // Creates or replaces the file and writes it under its own name from the start (the run log,
  // which is to show how far a stopped run came).
  static Output file_in_place(const std::string& path);
  static Output console();  // standard output
  static Output memory();

  Output(Output&& other) noexcept;
  Output& operator=(Output&&) = delete;
  ~Output();  // closes without reporting; close() is the checked way

  // The bytes not yet handed to the file; the record being built starts at record_start().
  std::string& pending() { return buf_; }
  std::size_t record_start() const { return record_start_; }

  void append(std::string_view s) { buf_.append(s); }
  void end_record();  // CR LF; begins the next record
  // Whole records (each ended with CR LF) after those written so far.
  void write_block(std::string_view records);
  // Empties a memory output, keeping its storage.
  void reset();

  // Hands the pending bytes to the file now.
  void flush();

  // Hands every pending byte to the file and throws FileError (cannot_write, with the cause) when
  // any write so far failed, as close() would; the file keeps its hidden name until close().
  void finish();

  // Hands every pending byte to the file and closes its handle, throwing as finish(); the file
  // keeps its hidden name until close(). Records written after it are a failed write.
  void let_go();

  // Hands every pending byte to the file, closes it and gives it its name. Throws FileError
  // (cannot_write, with the cause) when any write failed; the older file then stays. A memory
  // output keeps its contents.
  void close();

  // Everything written to a memory output.
  const std::string& contents() const { return buf_; }
  const std::string& path() const { return path_; }

 private:
  enum class Kind { file, console, memory };
  Output(Kind kind, std::FILE* stream, std::string path, std::string hidden = {},
         HiddenPath note = {});
  void note_failure(int error_number);
  void wrote(std::size_t bytes);

  Kind kind_;
  std::FILE* stream_;
  std::string path_;
  std::string hidden_;  // the file written until close() gives it path_; empty: written in place
  HiddenPath removal_note_;  // hidden_, for an interrupted run to remove
  std::string buf_;
  std::size_t record_start_ = 0;
  std::size_t unsent_ = 0;  // bytes written to the file since its pages were last sent on
  bool failed_ = false;
  int error_ = 0;  // the system's error number of the first failure
};

// True where a file written under another name and then renamed to this one gives what
// Output::file would: no file has the name yet, or a plain writable file with no other name has
// it (a link or a device is written through, never replaced).
bool replaceable_by_rename(const std::string& path);

// Gives the file `from` the name `to` in one step, replacing the file that had it (on Windows
// with MoveFileEx, which fails while another program holds that file open); 0, or the system's
// error number (EBUSY for a file held open).
int rename_over(const std::string& from, const std::string& to);

// The file of that name held open (-1 when there is none, and always on Windows, where a file
// held open cannot be renamed over), so that its name can go to a new file while its bytes are
// freed later, at release_file.
int hold_file(const std::string& path);
void release_file(int held);

// Gives the finished file `from` the name `to` as Output::file would have written it there: by a
// rename where replaceable_by_rename(to), else by copying its bytes in (a link or a device is
// written through); `from` goes. Returns 0, or the system's error number.
int move_into_place(const std::string& from, const std::string& to);

}  // namespace korvel
