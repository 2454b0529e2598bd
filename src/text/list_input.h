#pragma once
// List-directed input from a text file held in memory. Every read begins at the start of the
// next record (line); values are separated by blanks (a tab counts as a blank), by a comma with
// or without blanks around it, or by the end of the record; a record that ends before every value
// of a read has been found is followed by the next one; what follows the last value of a read is
// ignored. A slash ends the values of its record (the rest of the record is ignored).
// Texts: 'quoted' or "quoted" (a doubled mark stands for one), or undelimited up to the first
// blank, comma or slash. Integers: sign and digits, within 32 bits. Reals: sign, digits with or
// without a point, exponent with E or D (either case); a real beyond the double range, NaN and
// Inf are unreadable. Faults throw FileError naming the file and the line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

class ListReader {
 public:
  ListReader(std::string path, std::string bytes);
  // Reads the whole file. Throws FileError (missing) when it cannot be opened.
  static ListReader open(const std::string& path);

  // One read of one value each; the text is cut to length characters.
  std::string read_text(std::size_t length);
  int32_t read_integer();
  double read_real();
  // One read of n reals.
  void read_reals(double* values, int n);

  // The record the latest read stopped in (1 for the first line).
  long line() const { return line_; }
  // The first record that ended before the values of its read were complete (0 if none):
  // a blank line, or a line with too few values.
  long first_short_line() const { return first_short_line_; }
  const std::string& path() const { return path_; }
  const std::string& bytes() const { return bytes_; }

 private:
  bool next_record();  // moves to the start of the next record; false at the end of the file
  std::string_view token(bool text);  // the next value's characters, crossing records
  void begin_read();
  void end_read();
  bool plain_real(double& value);  // the common form of a real, read in one pass
  [[noreturn]] void unreadable(std::string_view text) const;

  std::string path_;
  std::string bytes_;
  std::size_t next_ = 0;  // start of the next record
  std::size_t pos_ = 0;   // position in the current record
  std::size_t end_ = 0;   // end of the current record (before CR LF)
  bool in_record_ = false;
  long line_ = 0;
  long first_short_line_ = 0;
  std::string unquoted_;  // a quoted text with its doubled marks undone
};

// The value of a real token as list-directed input reads it; false when it is not one.
bool parse_real(std::string_view token, double& value);
// The value of an integer token; false when it is not one or does not fit 32 bits.
bool parse_integer(std::string_view token, int32_t& value);
// The offending text as an error report shows it: printable ASCII (other bytes as \xHH), at
// most 40 characters.
std::string printable_text(std::string_view text);

}  // namespace korvel
