#pragma once
// Records written with a layout of edit descriptors, and list-directed records.
//
// A layout is written in the usual notation, e.g. "(I5,3X,F12.7,1PE15.7)" or
// "('#',T4,'Caso   = ',A,/,'#')", parsed once (keep it in a static const Layout) into a flat list
// of descriptors {kind, w, d}: repeat groups are expanded when parsed.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/output.h"
#include "core/trimmed.h"

namespace korvel {

// One value of a record: a text, a 32-bit integer or a double.
struct Item {
  enum class Kind { text, integer, real };
  Item(std::string_view s) : kind(Kind::text), text(s) {}
  Item(const char* s) : kind(Kind::text), text(s) {}
  Item(const std::string& s) : kind(Kind::text), text(s) {}
  Item(int32_t v) : kind(Kind::integer), i(v) {}
  Item(double v) : kind(Kind::real), x(v) {}

  Kind kind;
  std::string_view text;
  int64_t i = 0;
  double x = 0;
};

struct Descriptor {
  enum class Kind {
    literal,  // 'text'
    a,        // A (w = 0: the whole text) or Aw
    i,        // Iw
    f,        // Fw.d
    e,        // 1P,Ew.d (every E of the system follows a 1P)
    t,        // Tn: next character in column w
    x,        // nX: w blanks
    slash,    // / ends the record
    scale     // 1P
  };
  Kind kind;
  int w = 0;
  int d = 0;
  std::string text;  // the literal's characters

  bool is_data() const {
    return kind == Kind::a || kind == Kind::i || kind == Kind::f || kind == Kind::e;
  }
};

class Layout {
 public:
  // Throws std::invalid_argument on a malformed layout (a fault of the program, not of input).
  explicit Layout(std::string_view notation);
  const std::vector<Descriptor>& descriptors() const { return list_; }
  // The columns of its first record when written with that many values, counting an A without
  // a width as none.
  std::size_t width(std::size_t values) const {
    return widths_[values < widths_.size() ? values : widths_.size() - 1];
  }

 private:
  std::vector<Descriptor> list_;
  std::vector<std::size_t> widths_;  // by the number of values
};

// Writes the values with the layout, beginning a new record and ending the last record begun.
void write_record(Output& out, const Layout& layout, std::span<const Item> values);
inline void write_record(Output& out, const Layout& layout, std::initializer_list<Item> values) {
  write_record(out, layout, std::span<const Item>(values.begin(), values.size()));
}

// Writes the values list-directed: texts as they are (one blank before the first text of each
// record), integers in 12 columns, reals in 24, at most 80 characters per record.
void write_list(Output& out, std::span<const Item> values);
inline void write_list(Output& out, std::initializer_list<Item> values) {
  write_list(out, std::span<const Item>(values.begin(), values.size()));
}

// A message of the run log or the console: one list-directed record holding the text. The
// output is flushed after it, so a progress message is on disk before its phase begins.
void write_message(Output& out, std::string_view text);

}  // namespace korvel
