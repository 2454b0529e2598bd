/*
 * Works out how a table of numbers in delimited text is laid out, then reads up to three of its
 * columns and tallies the rows left out. find_shape samples lines, tries each delimiter and finds
 * the first data row; read_columns takes that shape and needs the same bytes, since the data
 * offset counts into them. Both go through LineCursor, split_fields and parse_field, so a row is
 * cut and judged alike in each. Fields are views into the text, which has to outlive them. Large
 * texts are parsed in pieces and joined in file order.
 */
#include "text/stand_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "core/errors.h"
#include "core/worker_threads.h"

namespace korvel {

// start_ is set before pos_ moves on, so offset() gives the line just returned. A last line
// without a line end still counts, while a line end that closes the text opens no further line. At
// the end, line and the line number stay as they were.
bool LineCursor::next(std::string_view& line) {
  if (pos_ >= bytes_.size()) return false;
  start_ = pos_;
  std::size_t end = pos_;
  while (end < bytes_.size() && bytes_[end] != '\n' && bytes_[end] != '\r') ++end;
  line = bytes_.substr(pos_, end - pos_);
  if (end < bytes_.size()) {
    // A CR takes a following LF with it; otherwise each line of a CR LF text would be followed by
    // a false blank one and the line numbers would double.
    const bool cr = bytes_[end] == '\r';
    ++end;
    if (cr && end < bytes_.size() && bytes_[end] == '\n') ++end;
  }
  pos_ = end;
  ++line_;
  return true;
}

std::string_view without_bom(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The inside is trimmed again, so " 12 " in quotes reads as 12. Doubled quotes inside stay
// doubled, and a lone quote is left alone.
std::string_view unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return trim(s.substr(1, s.size() - 2));
  return s;
}

}  // namespace

void split_fields(std::string_view line, char delimiter, std::vector<std::string_view>& out) {
  out.clear();
  line = trim(line);
  if (line.empty()) return;
  // One column: the whole line is the field, and not even a colon cuts it.
  if (delimiter == 0) {
    out.push_back(unquote(line));
    return;
  }
  const bool blanks = delimiter == ' ';
  std::size_t k = 0;
  const std::size_t n = line.size();
  for (;;) {
    // A run of blanks and colons is one separator here: "12 : 7" gives two fields, with no empty
    // one between them.
    if (blanks)
      while (k < n && (is_blank(line[k]) || line[k] == ':')) ++k;
    else
      while (k < n && is_blank(line[k])) ++k;
    const std::size_t start = k;
    if (k < n && line[k] == '"') {  // a quoted field keeps its delimiters
      ++k;
      // A doubled quote is stepped over as a pair and does not close the field. Without a closing
      // quote the field runs to the end of the line.
      while (k < n && !(line[k] == '"' && (k + 1 == n || line[k + 1] != '"')))
        k += line[k] == '"' ? 2 : 1;
      if (k < n) ++k;
    }
    if (blanks) {
      while (k < n && !is_blank(line[k]) && line[k] != ':') ++k;
    } else {
      while (k < n && line[k] != delimiter && line[k] != ':') ++k;
    }
    out.push_back(unquote(trim(line.substr(start, k - start))));
    if (k >= n) break;
    ++k;  // past the delimiter
    if (blanks) {
      while (k < n && (is_blank(line[k]) || line[k] == ':')) ++k;
      if (k >= n) break;
    } else if (trim(line.substr(k)).empty()) {
      // Only the last delimiter is dropped: "1,2," has two fields, but "1,2,," has three, the
      // third empty.
      break;  // a delimiter at the end of the line
    }
  }
}

// The whole field must be used up, so "12 s" and "1,234,5" are text, as are an infinity and a
// number too large for a double. Rely on value only when the result is number.
FieldKind parse_field(std::string_view field, bool decimal_comma, double& value) {
  if (field.empty()) return FieldKind::empty;
  char buffer[64];
  if (decimal_comma && field.find(',') != std::string_view::npos) {
    if (field.size() >= sizeof buffer) return FieldKind::text;
    for (std::size_t k = 0; k < field.size(); ++k) buffer[k] = field[k] == ',' ? '.' : field[k];
    field = std::string_view(buffer, field.size());
  }
  const char* first = field.data();
  const char* last = first + field.size();
  // from_chars accepts no leading plus, so it is skipped here; "+-5" keeps its plus and fails as
  // text.
  if (*first == '+' && field.size() > 1 && first[1] != '-') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return FieldKind::text;
  if (std::isnan(value)) return FieldKind::nan;
  if (std::isinf(value)) return FieldKind::text;
  return FieldKind::number;
}

namespace {

// The numbers of a line in one delimiting: how many fields, and whether every field that is not
// empty reads as a number (nan included).
struct LineLook {
  int fields = 0;
  // Stops at the first text field, so it is the full count only for a line without text.
  int numbers = 0;
  bool numeric = false;
};

LineLook look(std::string_view line, char delimiter, bool decimal_comma,
              std::vector<std::string_view>& fields) {
  split_fields(line, delimiter, fields);
  LineLook l;
  l.fields = static_cast<int>(fields.size());
  l.numeric = !fields.empty();
  for (std::string_view f : fields) {
    double v;
    const FieldKind kind = parse_field(f, decimal_comma, v);
    if (kind == FieldKind::text) {
      l.numeric = false;
      break;
    }
    if (kind == FieldKind::number) ++l.numbers;
  }
  // A line of nothing but nan and empty fields is no evidence of a data row.
  if (l.numbers == 0) l.numeric = false;
  return l;
}

// The first and last lines of the text: the rows of numbers are sure to be among them.
std::vector<std::string_view> sample_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  LineCursor cursor(bytes);
  std::string_view line;
  while (lines.size() < 400 && cursor.next(line)) lines.push_back(line);
  if (lines.size() < 400) return lines;
  // The last 200 lines or so, found from the end (a CR LF counts twice).
  std::size_t from = bytes.size();
  // With LF alone this reaches back about 400 lines. In a text barely longer than the head the two
  // parts overlap, and the shared lines score twice for every delimiter alike.
  for (int ends = 0; from > 0 && ends < 400; --from)
    if (bytes[from - 1] == '\n' || bytes[from - 1] == '\r') ++ends;
  LineCursor tail_cursor(bytes, from);
  std::vector<std::string_view> tail;
  if (from > 0) tail_cursor.next(line);  // the first is a piece of a line
  while (tail_cursor.next(line)) tail.push_back(line);
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

}  // namespace

TableShape find_shape(std::string_view bytes, const std::string& path) {
  const std::size_t bom = bytes.size() - without_bom(bytes).size();
  const std::vector<std::string_view> lines = sample_lines(bytes.substr(bom));
  std::vector<std::string_view> fields;
  TableShape shape;
  int best = 0;
  // The order settles ties, since a later delimiter must score strictly more. "1, 2" scores under
  // the comma and also under the blank, where "1," becomes "1." and still reads as a number; the
  // comma comes first and wins.
  for (char d : {'\t', ';', ',', ' '}) {
    const bool comma = d != ',';
    int score = 0;
    std::map<int, int> counts;
    for (std::string_view line : lines) {
      const LineLook l = look(line, d, comma, fields);
      if (l.numeric && l.fields >= 2 && l.numbers >= 2) {
        ++score;
        ++counts[l.fields];
      }
    }
    if (score > best) {
      best = score;
      shape.delimiter = d;
      shape.decimal_comma = false;
      // counts runs from the smallest field count up, so on a tie the smaller one stays.
      int modal = 0;
      for (const auto& [n, c] : counts)
        if (c > modal) modal = c, shape.fields = n;
    }
  }
  if (best == 0) {
    shape.delimiter = 0;
    shape.fields = 1;
  }
  // The scoring allowed decimal commas without recording them. Here one field with a comma that
  // reads as a number, such as "943,0", is enough to set the flag for the whole text.
  if (shape.delimiter != ',') {
    for (std::string_view line : lines) {
      split_fields(line, shape.delimiter, fields);
      for (std::string_view f : fields) {
        if (f.find(',') == std::string_view::npos) continue;
        double v;
        if (parse_field(f, true, v) == FieldKind::number) shape.decimal_comma = true;
      }
      if (shape.decimal_comma) break;
    }
  }
  // The data begin at the first row of numbers with the data's number of fields.
  LineCursor cursor(bytes, bom);
  std::string_view line;
  std::string_view last_text;
  long last_text_line = 0;
  for (;;) {
    if (!cursor.next(line))
      throw FileError(path, 0, FileError::Kind::refused,
                      "nenhuma linha de numeros no arquivo (o registro do ensaio deve ter uma "
                      "linha por amostra)");
    const LineLook l = look(line, shape.delimiter, shape.decimal_comma, fields);
    // The field count is now fixed, so a header line of two numbers above rows of five fields is
    // passed over.
    if (l.numeric && l.fields == shape.fields && (shape.fields == 1 || l.numbers >= 2)) break;
    if (!trim(line).empty()) {
      last_text = line;
      last_text_line = cursor.line();
      if (shape.first_header.size() < 3)
        shape.first_header.push_back({cursor.line(), std::string(line)});
    }
  }
  // Counted from the start of bytes, byte-order mark included, because this cursor runs over the
  // whole text and not over the stripped sample.
  shape.data_offset = cursor.offset();
  shape.data_line = cursor.line();
  shape.header_lines = cursor.line() - 1;
  if (last_text_line > 0) {
    split_fields(last_text, shape.delimiter, fields);
    bool has_text = false;
    for (std::string_view f : fields) {
      double v;
      if (parse_field(f, shape.decimal_comma, v) == FieldKind::text) has_text = true;
    }
    // The nearest line above the data that is not blank gives the names, if it holds a text and
    // enough fields. For three columns "t;F" gives "t", "F" and an empty name; surplus names are
    // cut off.
    if (has_text && static_cast<int>(fields.size()) >= std::min(shape.fields, 2)) {
      for (std::string_view f : fields) shape.names.emplace_back(f);
      shape.names.resize(static_cast<std::size_t>(shape.fields));
      shape.names_line = last_text_line;
    }
  }
  return shape;
}

namespace {

// The rows of bytes[from, to), whose first line is numbered first_line; a text in a wanted
// column stops the reading and is kept in error_line and error_text.
struct Chunk {
  TableColumns cols;
  long lines = 0;       // lines of the chunk
  long error_line = 0;  // 0 without an error
  std::string error_text;
};

// from must be the start of a line. A text in a wanted column returns at once with lines still 0,
// which does no harm: read_columns throws for that chunk before it numbers anything after it.
void read_chunk(std::string_view bytes, std::size_t from, std::size_t to, long first_line,
                const TableShape& shape, const int wanted[3], Chunk& chunk) {
  TableColumns& out = chunk.cols;
  RowCounts& counts = out.counts;
  const auto expected = static_cast<std::size_t>(shape.fields);
  const std::size_t size_guess = (to - from) / 16 + 16;
  out.line.reserve(size_guess);
  for (int c = 0; c < 3; ++c)
    if (wanted[c] >= 0) out.values[c].reserve(size_guess);
  LineCursor cursor(bytes.substr(0, to), from, first_line);
  std::string_view line;
  std::vector<std::string_view> fields;
  fields.reserve(expected + 4);
  auto pass_over = [&](long& count) {
    ++count;
    if (counts.first_passed.size() < 5)
      counts.first_passed.push_back({cursor.line(), std::string(line)});
  };
  while (cursor.next(line)) {
    ++counts.rows_read;
    split_fields(line, shape.delimiter, fields);
    if (fields.empty()) {
      ++counts.blank;
      continue;
    }
    if (fields.size() != expected) {
      pass_over(counts.incomplete);
      continue;
    }
    double v[3] = {0, 0, 0};
    bool empty = false, nan = false;
    // Every wanted column is looked at before the row is dropped, so a text in the third stops the
    // reading even when the first is empty. Other columns are not parsed, and text there is
    // ignored.
    for (int c = 0; c < 3; ++c) {
      if (wanted[c] < 0) continue;
      const std::string_view f = fields[static_cast<std::size_t>(wanted[c])];
      switch (parse_field(f, shape.decimal_comma, v[c])) {
        case FieldKind::number:
          break;
        case FieldKind::empty:
          empty = true;
          break;
        case FieldKind::nan:
          nan = true;
          break;
        case FieldKind::text:
          chunk.error_line = cursor.line();
          chunk.error_text = std::string(f);
          return;
      }
    }
    // An empty field drops the row in whichever column it stands, while nan matters only in a
    // wanted one. A row with both counts as incomplete.
    if (!empty)
      for (std::string_view f : fields) empty = empty || f.empty();
    if (empty) {
      pass_over(counts.incomplete);
      continue;
    }
    if (nan) {
      pass_over(counts.not_a_number);
      continue;
    }
    // Nothing is stored until the row has passed every test, which keeps the wanted columns and
    // line equally long.
    for (int c = 0; c < 3; ++c)
      if (wanted[c] >= 0) out.values[c].push_back(v[c]);
    out.line.push_back(static_cast<int32_t>(std::min<long>(cursor.line(), INT32_MAX)));
  }
  chunk.lines = cursor.line() - first_line + 1;
}

constexpr std::size_t kMostPieces = 8;  // a large file is read in at most this many pieces

// The first byte after the line end at or after pos (a CR LF is one line end).
std::size_t after_line_end(std::string_view bytes, std::size_t pos) {
  while (pos < bytes.size() && bytes[pos] != '\n' && bytes[pos] != '\r') ++pos;
  // Taking both bytes keeps a cut from falling inside a CR LF, where the next piece would open
  // with a false blank line and shift the numbering.
  if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
  if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  return pos;
}

}  // namespace

TableColumns read_columns(std::string_view bytes, const TableShape& shape, const int wanted[3],
                          const std::string& path) {
  // Large files are read in pieces of whole lines on worker threads, then joined in order.
  const std::size_t size = bytes.size() - shape.data_offset;
  const std::size_t pieces =
      size < (1 << 22) ? 1 : std::clamp<std::size_t>(usable_cores(), 1, kMostPieces);
  // Piece k covers bounds[k] to bounds[k + 1]. A line longer than a piece makes two bounds equal;
  // the empty piece between them reads nothing and counts 0 lines.
  std::vector<std::size_t> bounds = {shape.data_offset};
  for (std::size_t k = 1; k < pieces; ++k)
    bounds.push_back(
        std::max(bounds.back(), after_line_end(bytes, shape.data_offset + size * k / pieces)));
  bounds.push_back(bytes.size());
  std::vector<Chunk> chunks(pieces);
  // Each part writes only its own chunk. Pieces after the first number their lines from 1, as the
  // lines before them are not yet counted.
  run_in_parts(pieces, [&](std::size_t k) {
    read_chunk(bytes, bounds[k], bounds[k + 1], k == 0 ? shape.data_line : 1, shape, wanted,
               chunks[k]);
  });
  TableColumns out = std::move(chunks[0].cols);
  long offset = shape.data_line + chunks[0].lines - 1;  // lines before the next chunk
  if (chunks[0].error_line > 0)
    throw FileError(path, chunks[0].error_line, FileError::Kind::unreadable, chunks[0].error_text,
                    "um valor que nao e numero no meio dos dados");
  // Going through the chunks in order makes the error reported the first one in the file,
  // whichever thread met its error first.
  for (std::size_t k = 1; k < pieces; ++k) {
    Chunk& c = chunks[k];
    if (c.error_line > 0)
      throw FileError(path, offset + c.error_line, FileError::Kind::unreadable, c.error_text,
                      "um valor que nao e numero no meio dos dados");
    for (int v = 0; v < 3; ++v)
      out.values[v].insert(out.values[v].end(), c.cols.values[v].begin(), c.cols.values[v].end());
    for (int32_t line : c.cols.line)
      out.line.push_back(static_cast<int32_t>(std::min<long>(offset + line, INT32_MAX)));
    RowCounts& all = out.counts;
    const RowCounts& part = c.cols.counts;
    all.rows_read += part.rows_read;
    all.blank += part.blank;
    all.incomplete += part.incomplete;
    all.not_a_number += part.not_a_number;
    // Each chunk kept its own first five, so filling up in order gives the first five of the whole
    // file.
    for (const RowCounts::Passed& p : part.first_passed)
      if (all.first_passed.size() < 5) all.first_passed.push_back({offset + p.line, p.text});
    offset += c.lines;
  }
  return out;
}

}  // namespace korvel
