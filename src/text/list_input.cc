/*
 * Turns the bytes of a file into values, one record at a time. A public read calls begin_read to
 * step to a fresh record, takes its values through token or plain_real, and closes with end_read.
 * next_record keeps three offsets into bytes_: pos_ and end_ bound the current record and next_
 * starts the following one. Values are looked for from pos_ on, and token moves to a further
 * record when the current one runs out. Failures leave as a FileError carrying line_, so line_
 * must advance with each record.
 */
#include "text/list_input.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>
#include <utility>

#include "core/errors.h"
#include "core/read_file.h"

namespace korvel {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The limit counts bytes of the input, not of the result: a tab becomes the four characters \x09,
// and the dots are added only when something was cut off.
std::string printable_text(std::string_view text) {
  std::string s;
  const std::size_t n = text.size() < 40 ? text.size() : 40;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) {
      s += static_cast<char>(c);
    } else {
      static const char hex[] = "0123456789ABCDEF";
      s += "\\x";
      s += hex[c >> 4];
      s += hex[c & 15];
    }
  }
  if (text.size() > n) s += "...";
  return s;
}

// The whole token must be digits after one optional sign, so "12a", "+" and an empty token are
// refused.
bool parse_integer(std::string_view token, int32_t& value) {
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  if (i == token.size()) return false;
  for (std::size_t k = i; k < token.size(); ++k) {
    if (!is_digit(token[k])) return false;
  }
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over. The digit
  // check above has already refused "+-5", which would otherwise pass here as -5.
  const char* first = token.data() + (token[0] == '+' ? 1 : 0);
  auto res = std::from_chars(first, token.data() + token.size(), value);
  return res.ec == std::errc() && res.ptr == token.data() + token.size();
}

bool parse_real(std::string_view token, double& value) {
  // sign, digits with an optional point (at least one digit), optional exponent E or D with digits;
  // rebuilt in the form from_chars reads (no plus sign, e for the exponent)
  thread_local std::string buf;
  buf.clear();
  std::size_t i = 0;
  const std::size_t size = token.size();
  if (i < size && (token[i] == '+' || token[i] == '-')) {
    if (token[i] == '-') buf += '-';
    ++i;
  }
  bool digits = false;
  while (i < size && is_digit(token[i])) {
    buf += token[i++];
    digits = true;
  }
  if (i < size && token[i] == '.') {
    buf += token[i++];
    while (i < size && is_digit(token[i])) {
      buf += token[i++];
      digits = true;
    }
  }
  // A point alone is no number, while "5." and ".5" both pass.
  if (!digits) return false;
  if (i < size && (token[i] == 'e' || token[i] == 'E' || token[i] == 'd' || token[i] == 'D')) {
    buf += 'e';
    ++i;
    if (i < size && (token[i] == '+' || token[i] == '-')) buf += token[i++];
    if (i == size || !is_digit(token[i])) return false;
    while (i < size && is_digit(token[i])) buf += token[i++];
  }
  if (i != size) return false;
  auto res = std::from_chars(buf.data(), buf.data() + buf.size(), value);
  if (res.ec == std::errc()) return true;
  if (res.ec != std::errc::result_out_of_range) return false;
  // Out of range: an overflow is unreadable, an underflow reads as what strtod gives (0 or tiny).
  errno = 0;
  // from_chars stores nothing when out of range, so strtod tells the two cases apart: 1e400 gives
  // infinity and is refused, 1e-400 gives 0 and is accepted.
  value = std::strtod(buf.c_str(), nullptr);
  return !std::isinf(value);
}

ListReader::ListReader(std::string path, std::string bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {}

ListReader ListReader::open(const std::string& path) { return ListReader(path, read_file(path)); }

// A line feed at the very end of the file starts no further empty record, because next_ then
// equals the size; a last line without one still counts as a record.
bool ListReader::next_record() {
  if (next_ >= bytes_.size()) {
    in_record_ = false;
    return false;
  }
  const char* base = bytes_.data();
  const void* lf = std::memchr(base + next_, '\n', bytes_.size() - next_);
  const std::size_t stop =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : bytes_.size();
  pos_ = next_;
  end_ = stop;
  if (end_ > pos_ && base[end_ - 1] == '\r') --end_;
  next_ = lf ? stop + 1 : stop;
  in_record_ = true;
  ++line_;
  return true;
}

void ListReader::begin_read() {
  if (!next_record()) {
    // The line reported is the one after the last, where the missing record would have stood.
    ++line_;
    throw FileError(path_, line_, FileError::Kind::ended_early, "");
  }
}

void ListReader::end_read() { in_record_ = false; }

// Adjacent commas are skipped together, so "1,,2" holds two values. A slash is not consumed: pos_
// stays on it, and the next call moves to the following record. The view returned points into
// bytes_ or unquoted_, and the next quoted text overwrites the latter.
std::string_view ListReader::token(bool text) {
  const char* base = bytes_.data();
  for (;;) {
    while (pos_ < end_ && (is_blank(base[pos_]) || base[pos_] == ',')) ++pos_;
    if (pos_ < end_ && base[pos_] != '/') break;
    // This record holds no further value: go on with the next one.
    if (first_short_line_ == 0) first_short_line_ = line_;
    if (!next_record()) {
      ++line_;
      throw FileError(path_, line_, FileError::Kind::ended_early, "");
    }
  }
  const char mark = base[pos_];
  if (text && (mark == '\'' || mark == '"')) {
    unquoted_.clear();
    ++pos_;
    while (pos_ < end_) {
      const char c = base[pos_++];
      if (c != mark) {
        unquoted_ += c;
      } else if (pos_ < end_ && base[pos_] == mark) {
        unquoted_ += mark;
        ++pos_;
      } else {
        break;
      }
    }
    return unquoted_;
  }
  const std::size_t start = pos_;
  while (pos_ < end_ && !is_separator(base[pos_])) ++pos_;
  return std::string_view(base + start, pos_ - start);
}

void ListReader::unreadable(std::string_view text) const {
  throw FileError(path_, line_, FileError::Kind::unreadable, printable_text(text));
}

std::string ListReader::read_text(std::size_t length) {
  begin_read();
  std::string_view t = token(true);
  std::string value(t.substr(0, length));
  end_read();
  return value;
}

int32_t ListReader::read_integer() {
  begin_read();
  std::string_view t = token(false);
  int32_t value = 0;
  if (!parse_integer(t, value)) unreadable(t);
  end_read();
  return value;
}

double ListReader::read_real() {
  double value = 0;
  read_reals(&value, 1);
  return value;
}

// A real written with at most 15 digits, an optional sign and point and no exponent, that ends
// at a separator or the end of the record: its digits form an integer m below 2^53 and the
// value is m / 10^k with k <= 15, one correctly rounded division of two exact doubles, the value
// parse_real gives. Anything else (nothing stored, the position unchanged) takes the general way.
bool ListReader::plain_real(double& value) {
  static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* base = bytes_.data();
  std::size_t p = pos_;
  while (p < end_ && (is_blank(base[p]) || base[p] == ',')) ++p;
  const bool negative = p < end_ && base[p] == '-';
  if (p < end_ && (base[p] == '-' || base[p] == '+')) ++p;
  std::uint64_t m = 0;
  const std::size_t integer = p;
  while (p < end_ && is_digit(base[p])) m = m * 10 + static_cast<std::uint64_t>(base[p++] - '0');
  std::size_t digits = p - integer;
  std::size_t decimals = 0;
  if (p < end_ && base[p] == '.') {
    const std::size_t fraction = ++p;
    while (p < end_ && is_digit(base[p])) m = m * 10 + static_cast<std::uint64_t>(base[p++] - '0');
    decimals = p - fraction;
    digits += decimals;
  }
  // Over 15 digits m may have wrapped, which is harmless for an unsigned type as it is dropped
  // here. "1.5E3" stops at the E, no separator, and is left to parse_real.
  if (digits == 0 || digits > 15 || (p < end_ && !is_separator(base[p]))) return false;
  // For "-12.50" m is 1250 with 2 decimals, so 1250 / 100 gives 12.5 and the sign is applied last.
  const double x = static_cast<double>(m) / kPowers[decimals];
  value = negative ? -x : x;
  pos_ = p;
  return true;
}

// The record is opened once for all n values, so they may share a line or spread over several.
// Values stored before a failure remain in the array.
void ListReader::read_reals(double* values, int n) {
  begin_read();
  for (int k = 0; k < n; ++k) {
    if (plain_real(values[k])) continue;
    std::string_view t = token(false);
    if (!parse_real(t, values[k])) unreadable(t);
  }
  end_read();
}

}  // namespace korvel
