#pragma once
// A destination of text records: an output file, the console or memory (for tests). Records are
// built at the end of a buffer and ended with CR LF; the buffer goes to the file in large blocks,
// to the console at every record end.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace korvel {

class Output {
 public:
  // Creates or replaces the file. Throws FileError (cannot_write) when it cannot be created.
  static Output file(const std::string& path);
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

  // Hands every pending byte to the file and closes it. Throws FileError (cannot_write) when any
  // write failed. A memory output keeps its contents.
  void close();

  // Everything written to a memory output.
  const std::string& contents() const { return buf_; }
  const std::string& path() const { return path_; }

 private:
  enum class Kind { file, console, memory };
  Output(Kind kind, std::FILE* stream, std::string path);
  void flush();

  Kind kind_;
  std::FILE* stream_;
  std::string path_;
  std::string buf_;
  std::size_t record_start_ = 0;
  bool failed_ = false;
};

// True where a file written under another name and then renamed to this one gives what
// Output::file would: no file has the name yet, or a plain writable file with no other name has
// it (a link or a device is written through, never replaced). Always false where renaming over
// a file is not atomic.
bool replaceable_by_rename(const std::string& path);

}  // namespace korvel
