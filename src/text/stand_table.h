#pragma once
// A stand file of delimited text, as acquisition programs write it: header lines, a line of
// column names, then rows of numbers. The shape (delimiter, decimal comma, where the rows begin,
// the names) is found from the data itself; the rows are then read for the chosen columns only.
// Line ends may be CR LF, LF or CR; a UTF-8 byte-order mark is passed over.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// How the rows of a file are laid out.
struct TableShape {
  char delimiter = 0;              // ',', ';', '\t', ' ' (runs of blanks), 0 for one column
  bool decimal_comma = false;      // "943,0" is 943.0 (never with the comma delimiter)
  int fields = 1;                  // fields of a data row
  std::size_t data_offset = 0;     // first byte of the first data row
  long data_line = 1;              // its line number (1 for the first line of the file)
  long header_lines = 0;           // lines before it, blank ones included
  std::vector<std::string> names;  // the column names, one per field; empty without a name line
  long names_line = 0;             // line of the names (0 without)
  struct Header {
    long line;
    std::string text;
  };
  std::vector<Header> first_header;  // the first few lines before the data, as they stand
};

// Finds the shape of the text. Throws FileError (refused) when no row of numbers is found.
TableShape find_shape(std::string_view bytes, const std::string& path);

// The fields of one line, trimmed of blanks and of enclosing quotation marks, in the shape's
// delimiting. A colon also ends a field ("405366: 2743.89, 53.47"); a delimiter that ends the
// line opens no field.
void split_fields(std::string_view line, char delimiter, std::vector<std::string_view>& out);

// What a field holds.
enum class FieldKind { number, empty, nan, text };
FieldKind parse_field(std::string_view field, bool decimal_comma, double& value);

// The rows a reading passed over, and why.
struct RowCounts {
  long rows_read = 0;     // data lines looked at (blank ones included)
  long blank = 0;         // blank lines passed over
  long incomplete = 0;    // rows with an empty field or another number of fields
  long not_a_number = 0;  // rows with a nan field
  struct Passed {
    long line;
    std::string text;
  };
  std::vector<Passed> first_passed;  // the first few rows passed over, as they stand
};

// The rows read for up to three columns (0-based; -1 for none).
struct TableColumns {
  std::vector<double> values[3];  // one per wanted column, one element per kept row
  std::vector<int32_t> line;      // the line of each kept row
  RowCounts counts;
};

// Reads every row from the shape's first data row on. Throws FileError (unreadable) naming the
// line of a text field in a wanted column.
TableColumns read_columns(std::string_view bytes, const TableShape& shape, const int wanted[3],
                          const std::string& path);

// The lines of a text, each without its line end; the line number counts from 1.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes, std::size_t from = 0, long first_line = 1)
      : bytes_(bytes), pos_(from), line_(first_line - 1) {}
  bool next(std::string_view& line);
  long line() const { return line_; }
  std::size_t offset() const { return start_; }  // first byte of the latest line

 private:
  std::string_view bytes_;
  std::size_t pos_;
  std::size_t start_ = 0;
  long line_;
};

// The text without a leading UTF-8 byte-order mark.
std::string_view without_bom(std::string_view bytes);

}  // namespace korvel
