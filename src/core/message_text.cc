/*
 * Turns foreign text into a bounded form that its destination can show. shown_text settles once
 * how the whole text is encoded, decodes it character by character on that basis, and passes each
 * code point with its source bytes to put_character, which copies, converts, strips the accent or
 * escapes. quote puts the result between quotes.
 */
#include "core/message_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/platform.h"
#include "core/text_encoding.h"

namespace korvel {

namespace {

// Latin-1 letters from 0xC0 on without their accents ('?' for signs that have no ASCII form).
constexpr char kBare[] = "AAAAAAACEEEEIIIIDNOOOOO?OUUUUYTsaaaaaaaceeeeiiiidnooooo?ouuuuyty";

bool valid_utf8(std::string_view text) {
  char32_t c;
  for (std::size_t k = 0, n = 0; k < text.size(); k += n)
    if ((n = utf8_at(text, k, c)) == 0) return false;
  return true;
}

void put_escaped(std::string& out, std::string_view bytes) {
  static const char hex[] = "0123456789ABCDEF";
  for (char b : bytes) {
    // Unsigned, so that byte 0xE9 gives the hex indices 14 and 9 and not a negative one.
    const auto c = static_cast<unsigned char>(b);
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  }
}

// One character, code point cp from the bytes given, as the destination shows it.
void put_character(std::string& out, char32_t cp, std::string_view bytes, Shown where, bool utf8) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return put_escaped(out, bytes);
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (where == Shown::console && utf8) {
    put_utf8(out, cp);
  } else if (where == Shown::report) {
    if (const int code = windows1252_code(cp); code >= 0)
      out += static_cast<char>(code);
    else
      put_escaped(out, bytes);
  } else if (cp >= 0xC0 && cp < 0x100 && kBare[cp - 0xC0] != '?') {
    // U+00E9 takes index 41, an 'e'.
    out += kBare[cp - 0xC0];
  } else {
    put_escaped(out, bytes);
  }
}

}  // namespace

bool console_is_utf8() { return platform::console_shows_utf8(); }

std::string shown_text(std::string_view text, Shown where, std::size_t most) {
  const bool utf8 = where == Shown::console && console_is_utf8();
  // One malformed sequence makes the whole text count as Windows-1252, where each byte is one
  // character.
  const bool as_utf8 = valid_utf8(text);
  std::string out;
  std::size_t shown = 0, k = 0;
  while (k < text.size() && shown < most) {
    const auto c = static_cast<unsigned char>(text[k]);
    char32_t cp = c;
    std::size_t n = 1;
    if (c >= 0x80) {
      if (as_utf8)
        n = utf8_at(text, k, cp);
      else
        cp = from_windows1252(c);
      if (cp == 0) cp = 0x80;  // a byte Windows-1252 leaves undefined: escaped
    }
    put_character(out, cp, text.substr(k, n), where, utf8);
    k += n;
    // Counts source characters, not output: an escaped byte adds four signs but counts once, so 60
    // control bytes give 240.
    ++shown;
  }
  if (k < text.size()) out += "...";
  return out;
}

std::string quote(std::string_view text, Shown where) {
  return "\"" + shown_text(text, where) + "\"";
}

std::string message_number(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", x);
  return buffer;
}

}  // namespace korvel
