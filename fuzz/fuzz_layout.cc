// The record writer on random layouts and values: a layout that parses writes records that all
// end with CR LF, and every number field holds exactly its width.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bytes.h"
#include "text/layout.h"
#include "text/number_format.h"

using namespace korvel;

namespace {

void check_fields(Bytes& in) {
  char field[64];
  const int w = in.byte() % 40 + 1;
  const int d = in.byte() % 18;
  const double x = in.real();
  std::memset(field, '?', sizeof field);
  put_fixed(field, w, d, x);
  if (std::memchr(field, '?', static_cast<size_t>(w)) || field[w] != '?') std::abort();
  std::memset(field, '?', sizeof field);
  put_exponent(field, w, d < 16 ? d : 16, x);
  if (std::memchr(field, '?', static_cast<size_t>(w)) || field[w] != '?') std::abort();
  std::memset(field, '?', sizeof field);
  put_list_real(field, x);
  if (std::memchr(field, '?', kListRealWidth) || field[kListRealWidth] != '?') std::abort();
}

void check_records(const std::string& s) {
  // CR only before LF, and the output ends with CR LF.
  if (s.size() < 2 || s.compare(s.size() - 2, 2, "\r\n") != 0) std::abort();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')) std::abort();
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  check_fields(in);
  // A layout from the next bytes (printable part), then values of the kinds it asks for.
  std::string notation;
  const size_t length = in.byte() % 64;
  for (size_t k = 0; k < length && !in.empty(); ++k) {
    const char c = static_cast<char>(in.byte() % 95 + 32);
    if (c != '\r' && c != '\n') notation += c;
  }
  try {
    const Layout layout(notation);
    std::vector<std::string> texts;
    std::vector<Item> values;
    texts.reserve(64);
    for (const Descriptor& d : layout.descriptors()) {
      if (!d.is_data() || values.size() >= 64) continue;
      if (d.kind == Descriptor::Kind::a) {
        texts.emplace_back(in.byte() % 100, 'x');
        values.emplace_back(texts.back());
      } else if (d.kind == Descriptor::Kind::i) {
        values.emplace_back(static_cast<int32_t>(static_cast<uint32_t>(in.byte()) << 24 |
                                                 in.byte() << 16 | in.byte() << 8 | in.byte()));
      } else {
        values.emplace_back(in.real());
      }
      if (in.byte() % 5 == 0) break;  // fewer values than descriptors
    }
    if (layout.descriptors().size() > 20000) return 0;
    Output out = Output::memory();
    write_record(out, layout, values);
    check_records(out.contents());
    Output list = Output::memory();
    write_list(list, values);
    check_records(list.contents());
    for (size_t i = 0, start = 0; i < list.contents().size(); ++i) {
      if (list.contents()[i] == '\n') {
        if (i - start - 1 > 80) std::abort();  // list-directed records hold at most 80
        start = i + 1;
      }
    }
  } catch (const std::invalid_argument&) {
    // a malformed layout, or values of the wrong kind
  }
  return 0;
}
