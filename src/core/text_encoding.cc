/*
 * Converts single characters between Windows-1252 codes, code points and UTF-8 bytes. The code
 * point is the common form: one pair of functions maps it from and to a one-byte code through a
 * shared table, the other writes and reads its UTF-8 sequence. No state is kept between calls.
 */
#include "core/text_encoding.h"

namespace korvel {

namespace {

// The characters of Windows-1252 codes 0x80..0x9F; 0 where the code is undefined.
// clang-format off
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// clang-format on

}  // namespace

char32_t from_windows1252(unsigned char code) {
  return code >= 0x80 && code < 0xA0 ? kHigh[code - 0x80] : code;
}

int windows1252_code(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  // Zero entries are skipped as undefined; 0x20AC is found at k = 0 and gives 0x80.
  for (int k = 0; k < 32; ++k)
    if (kHigh[k] != 0 && kHigh[k] == c) return 0x80 + k;
  return -1;
}

void put_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // 0xE9 becomes 0xC3 0xA9: the upper bits go in the lead byte, the low six in the next.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t utf8_at(std::string_view text, std::size_t k, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(k);
  if (first < 0x80) {
    c = first;
    return 1;
  }
  // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, so they are refused here and n == 2
  // needs no range check below.
  const std::size_t n = first >= 0xF0 && first < 0xF5   ? 4
                        : first >= 0xE0 && first < 0xF0 ? 3
                        : first >= 0xC2 && first < 0xE0 ? 2
                                                        : 0;
  if (n == 0 || k + n > text.size()) return 0;
  c = first & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(k + i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(k + i) & 0x3F);
  }
  // 0xE0 0x80 0x80 decodes to 0, below 0x800, and is refused. By now c is overwritten, so callers
  // must test the length before using it.
  const bool shortest = n == 2 || (n == 3 && c >= 0x800) || (n == 4 && c >= 0x10000);
  if (!shortest || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
  return n;
}

}  // namespace korvel
