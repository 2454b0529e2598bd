/*
 * Parses a Fortran-like layout into a flat list of descriptors and writes records by it. The
 * parser unrolls groups and repeat counts, so write_record needs a single walk over the list,
 * giving each data descriptor the next value. RecordCursor writes straight into the output's
 * pending bytes, and a record has to be finished there before the output ends it. write_list needs
 * no layout: it fills records of 80 characters with values of set widths.
 */
#include "text/layout.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "text/number_format.h"

namespace korvel {

namespace {

using Kind = Descriptor::Kind;

Descriptor make(Kind kind, int w = 0, int d = 0) { return Descriptor{kind, w, d, {}}; }

// Widths, counts and expanded layouts beyond this are faults of the layout.
constexpr int kLargest = 100000;

// A recursive descent with pos_ as its one reading position: group_body reads items, and item
// calls group_body again for a nested group. Faults leave through fail as std::invalid_argument.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::vector<Descriptor> layout() {
    skip_blanks();
    expect('(');
    std::vector<Descriptor> list = group_body();
    expect(')');
    skip_blanks();
    if (pos_ != s_.size()) fail("text after the closing parenthesis");
    return list;
  }

 private:
  // Items up to (not including) the closing parenthesis of the group.
  std::vector<Descriptor> group_body() {
    std::vector<Descriptor> list;
    for (;;) {
      skip_blanks();
      if (peek() == ')') return list;
      // Commas are only passed over, so items may follow one another with none or with several
      // between them.
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      // At the end of the text peek gives '\0', which item rejects as unknown, so an unclosed
      // group cannot loop forever.
      item(list);
    }
  }

  void item(std::vector<Descriptor>& list) {
    const char c = peek();
    if (c == '\'') {
      list.push_back({Kind::literal, 0, 0, quoted()});
      return;
    }
    if (c == '/') {
      ++pos_;
      list.push_back(make(Kind::slash));
      return;
    }
    int count = 1;
    // Kept apart from the count, which is 1 by default, because P must have its 1 written out.
    const bool has_count = is_digit(c);
    if (has_count) count = number();
    skip_blanks();
    const char k = upper(peek());
    if (k == '(' || k == '\'') {
      std::vector<Descriptor> body;
      if (k == '(') {
        ++pos_;
        body = group_body();
        expect(')');
      } else {
        body.push_back({Kind::literal, 0, 0, quoted()});
      }
      // Checked before anything is copied, and in double, where 100000 times 100000 does not
      // overflow. A count of 0 passes and adds nothing.
      if (static_cast<double>(count) * static_cast<double>(body.size()) +
              static_cast<double>(list.size()) >
          kLargest) {
        fail("layout too long");
      }
      for (int r = 0; r < count; ++r) list.insert(list.end(), body.begin(), body.end());
      return;
    }
    ++pos_;
    switch (k) {
      case 'P':
        if (!has_count || count != 1) fail("only 1P is supported");
        list.push_back(make(Kind::scale));
        return;
      case 'X':
        // For X the count is a width, not a repetition: 5X becomes one descriptor of five columns,
        // while 5I3 becomes five descriptors.
        list.push_back(make(Kind::x, count));
        return;
      case 'T':
        list.push_back(make(Kind::t, number()));
        return;
      case 'A': {
        // A without a width gets 0, which put_text takes as the text's own length.
        const int w = is_digit(peek()) ? number() : 0;
        for (int r = 0; r < count; ++r) list.push_back(make(Kind::a, w));
        return;
      }
      case 'I': {
        const int w = number();
        for (int r = 0; r < count; ++r) list.push_back(make(Kind::i, w));
        return;
      }
      case 'F':
      case 'E': {
        const int w = number();
        expect('.');
        const int d = number();
        if (d > (k == 'F' ? kMaxFixedDecimals : kMaxExponentDecimals)) {
          fail("too many digits after the point");
        }
        for (int r = 0; r < count; ++r) list.push_back(make(k == 'F' ? Kind::f : Kind::e, w, d));
        return;
      }
      default:
        fail("unknown edit descriptor");
    }
  }

  std::string quoted() {
    expect('\'');
    std::string text;
    for (;;) {
      if (pos_ >= s_.size()) fail("unterminated literal");
      const char c = s_[pos_++];
      if (c != '\'') {
        text += c;
      } else if (peek() == '\'') {
        // Two quotes in a row stand for one, so 'it''s' reads as it's; a single one ends the
        // literal.
        text += '\'';
        ++pos_;
      } else {
        return text;
      }
    }
  }

  int number() {
    if (!is_digit(peek())) fail("number expected");
    int n = 0;
    while (is_digit(peek())) {
      n = n * 10 + (s_[pos_++] - '0');
      // Tested at every digit, so n is at most 100000 before the next one and the int cannot
      // overflow.
      if (n > kLargest) fail("number too large");
    }
    return n;
  }

  void expect(char c) {
    skip_blanks();
    if (peek() != c) fail(std::string("expected ") + c);
    ++pos_;
  }
  void skip_blanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
  [[noreturn]] void fail(const std::string& why) const {
    throw std::invalid_argument("layout " + std::string(s_) + ": " + why);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// The record being built at the end of the output's pending bytes, with a column cursor that
// T can move left over what is already written. Blanks as wide as the layout's record are laid
// ahead, so that a field is only written over; finish() takes back those after the last field.
class RecordCursor {
 public:
  RecordCursor(Output& out, std::size_t width) : buf_(out.pending()) { restart(out, width); }

  // n characters at the cursor, to be filled by the caller; the cursor moves past them.
  char* field(int n) {
    const std::size_t at = start_ + col_;
    const auto width = static_cast<std::size_t>(n);
    // Needed where the laid-out width falls short: record_widths counts an A without a width as 0
    // columns, and records after a slash start with no width at all.
    if (buf_.size() < at + width) buf_.resize(at + width, ' ');
    col_ += width;
    // The furthest column reached is kept, so writing again further left after a T does not
    // shorten the record.
    end_ = std::max(end_, col_);
    // The pointer goes into buf_ itself, so it must be filled before another call makes the buffer
    // grow.
    return buf_.data() + at;
  }
  void put(std::string_view s) {
    char* at = field(static_cast<int>(s.size()));
    if (!s.empty()) std::memcpy(at, s.data(), s.size());  // an empty text may have no data at all
  }
  // Columns count from 1: T5 puts the cursor at offset 4, and T0 does the same as T1.
  void move_to(int column) { col_ = column > 1 ? static_cast<std::size_t>(column - 1) : 0; }
  // Moves the cursor without marking anything as written, so an X after the last field leaves no
  // trailing blanks.
  void skip(int n) { col_ += static_cast<std::size_t>(n); }
  void restart(Output& out, std::size_t width) {
    start_ = out.record_start();
    col_ = 0;
    // Bytes already pending in this record count as written, so finish() does not cut them off.
    end_ = buf_.size() - start_;
    if (buf_.size() < start_ + width) buf_.resize(start_ + width, ' ');
  }
  // The record ends after its last field.
  void finish() { buf_.resize(start_ + end_); }

 private:
  std::string& buf_;
  std::size_t start_ = 0;
  std::size_t col_ = 0;
  std::size_t end_ = 0;  // columns of the record written so far
};

[[noreturn]] void wrong_item(const Descriptor& d) {
  throw std::invalid_argument("value of the wrong kind for descriptor " +
                              std::to_string(static_cast<int>(d.kind)));
}

// Texts are set to the right and cut on the right: with w = 5, "abc" gets two blanks before it and
// "abcdefg" becomes "abcde".
void put_text(RecordCursor& rec, int w, std::string_view text) {
  if (w == 0) {
    rec.put(text);
    return;
  }
  const int n = static_cast<int>(text.size());
  if (n >= w) {
    rec.put(text.substr(0, static_cast<std::size_t>(w)));
    return;
  }
  char* p = rec.field(w);
  std::memset(p, ' ', static_cast<std::size_t>(w - n));
  std::memcpy(p + (w - n), text.data(), text.size());
}

// The value's kind has to match the descriptor's: an integer given to an F descriptor throws and
// is not converted.
void put_value(RecordCursor& rec, const Descriptor& d, const Item& v) {
  switch (d.kind) {
    case Kind::a:
      if (v.kind != Item::Kind::text) wrong_item(d);
      put_text(rec, d.w, v.text);
      return;
    case Kind::i:
      if (v.kind != Item::Kind::integer) wrong_item(d);
      put_integer(rec.field(d.w), d.w, v.i);
      return;
    case Kind::f:
      if (v.kind != Item::Kind::real) wrong_item(d);
      put_fixed(rec.field(d.w), d.w, d.d, v.x);
      return;
    case Kind::e:
      if (v.kind != Item::Kind::real) wrong_item(d);
      put_exponent(rec.field(d.w), d.w, d.d, v.x);
      return;
    default:
      return;
  }
}

// The columns of the first record by the number of values: the record ends before the data
// descriptor that finds the values used up, or at the first slash.
std::vector<std::size_t> record_widths(const std::vector<Descriptor>& list) {
  std::vector<std::size_t> widths;
  std::size_t widest = 0;
  std::size_t col = 0;
  for (const Descriptor& d : list) {
    if (d.kind == Kind::slash) break;
    // Stored before the descriptor adds its own columns, so entry n is the width with n values.
    // (A5,2X,I3) gives 0, 5 and 10: the 2X counts only once the I3 after it is written.
    if (d.is_data()) widths.push_back(widest);
    if (d.kind == Kind::t) {
      col = d.w > 1 ? static_cast<std::size_t>(d.w - 1) : 0;
    } else if (d.kind == Kind::x) {
      col += static_cast<std::size_t>(d.w);
    } else if (d.kind == Kind::literal || d.is_data()) {
      col += d.kind == Kind::literal ? d.text.size() : static_cast<std::size_t>(d.w);
      widest = std::max(widest, col);
    }
  }
  widths.push_back(widest);
  return widths;
}

}  // namespace

// widths_ is computed from list_, so the class must declare list_ before it. A faulty notation
// throws from here.
Layout::Layout(std::string_view notation)
    : list_(Parser(notation).layout()), widths_(record_widths(list_)) {}

void write_record(Output& out, const Layout& layout, std::span<const Item> values) {
  RecordCursor rec(out, layout.width(values.size()));
  std::size_t next = 0;
  for (const Descriptor& d : layout.descriptors()) {
    if (d.is_data()) {
      // Literals after the last value are still written: (A5,' m',A5) with one value ends after
      // the " m".
      if (next == values.size()) break;  // values used up: end at the next data descriptor
      put_value(rec, d, values[next++]);
      continue;
    }
    switch (d.kind) {
      case Kind::literal:
        rec.put(d.text);
        break;
      case Kind::t:
        rec.move_to(d.w);
        break;
      case Kind::x:
        rec.skip(d.w);
        break;
      case Kind::slash:
        // The blanks laid ahead must be taken back before the record ends, or they would become
        // part of it. The cursor is then set to the new record's start, with width 0 as the stored
        // widths cover only the first record.
        rec.finish();
        out.end_record();
        rec.restart(out, 0);
        break;
      default:
        break;
    }
  }
  rec.finish();
  if (next != values.size()) throw std::invalid_argument("more values than data descriptors");
  out.end_record();
}

namespace {
constexpr std::size_t kListRecordLength = 80;
}

void write_list(Output& out, std::span<const Item> values) {
  std::string& buf = out.pending();
  bool text_in_record = false;
  auto length = [&] { return buf.size() - out.record_start(); };
  auto new_record = [&] {
    out.end_record();
    text_in_record = false;
  };
  for (const Item& v : values) {
    if (v.kind == Item::Kind::text) {
      std::string_view text = v.text;
      // Only the first text of a record gets a blank before it; later ones follow with no
      // separator, even after a number.
      const std::size_t need = text.size() + (text_in_record ? 0 : 1);
      // The test for length keeps a text longer than a whole record from leaving an empty record
      // before it.
      if (length() > 0 && length() + need > kListRecordLength) new_record();
      if (!text_in_record) {
        buf += ' ';
        text_in_record = true;
      }
      // A text too long for one record is split over records of a blank and 79 characters.
      while (length() + text.size() > kListRecordLength) {
        // With 200 characters from an empty record, the records take 79, 79 and 42 of them, each
        // after its blank.
        const std::size_t room = kListRecordLength - length();
        buf.append(text.substr(0, room));
        text.remove_prefix(room);
        new_record();
        buf += ' ';
        text_in_record = true;
      }
      buf.append(text);
      continue;
    }
    const int w = v.kind == Item::Kind::integer ? kListIntegerWidth : kListRealWidth;
    // A number is not split: if its whole width does not fit, it moves to the next record.
    if (length() + static_cast<std::size_t>(w) > kListRecordLength) new_record();
    const std::size_t at = buf.size();
    buf.resize(at + static_cast<std::size_t>(w));
    if (v.kind == Item::Kind::integer) {
      put_integer(buf.data() + at, w, v.i);
    } else {
      put_list_real(buf.data() + at, v.x);
    }
  }
  // Runs for an empty list too, which therefore writes an empty record.
  out.end_record();
}

void write_message(Output& out, std::string_view text) {
  write_list(out, {text});
  // Flushed at once, so that a message does not wait for later output.
  out.flush();
}

}  // namespace korvel
