#include "core/message_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace korvel {

namespace {

// Windows-1252 from 0x80 to 0x9F as Unicode code points; 0 where the code page has none.
constexpr char32_t kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Latin-1 letters from 0xC0 on without their accents ('?' for signs that have no ASCII form).
constexpr char kBare[] = "AAAAAAACEEEEIIIIDNOOOOO?OUUUUYTsaaaaaaaceeeeiiiidnooooo?ouuuuyty";

// The length of the UTF-8 sequence at text[k] and its code point; 0 when it is none.
std::size_t utf8_at(std::string_view text, std::size_t k, char32_t& cp) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = b(k);
  std::size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5) n = 0;
  if (n == 0 || k + n > text.size()) return 0;
  cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(k + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k + i) & 0x3F);
  }
  const bool shortest = (n == 3 && cp >= 0x800) || (n == 4 && cp >= 0x10000) || n == 2;
  if (!shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
  return n;
}

bool valid_utf8(std::string_view text) {
  for (std::size_t k = 0; k < text.size();) {
    char32_t cp;
    if (static_cast<unsigned char>(text[k]) < 0x80) {
      ++k;
    } else if (const std::size_t n = utf8_at(text, k, cp)) {
      k += n;
    } else {
      return false;
    }
  }
  return true;
}

void put_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void put_escaped(std::string& out, std::string_view bytes) {
  static const char hex[] = "0123456789ABCDEF";
  for (char b : bytes) {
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
    if (cp < 0x100) {
      out += static_cast<char>(cp);
      return;
    }
    for (int k = 0; k < 32; ++k)
      if (kHigh1252[k] == cp) {
        out += static_cast<char>(0x80 + k);
        return;
      }
    put_escaped(out, bytes);
  } else if (cp >= 0xC0 && cp < 0x100 && kBare[cp - 0xC0] != '?') {
    out += kBare[cp - 0xC0];
  } else {
    put_escaped(out, bytes);
  }
}

}  // namespace

bool console_is_utf8() {
#if defined(_WIN32)
  return GetConsoleOutputCP() == CP_UTF8;
#else
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v;
    for (const char* p = value; *p != '\0'; ++p)
      if (*p != '-') v += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    return v.find("utf8") != std::string::npos;
  }
  return false;
#endif
}

std::string shown_text(std::string_view text, Shown where, std::size_t most) {
  const bool utf8 = where == Shown::console && console_is_utf8();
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
        cp = c < 0xA0 ? kHigh1252[c - 0x80] : c;
      if (cp == 0) cp = 0x80;  // a byte Windows-1252 leaves undefined: escaped
    }
    put_character(out, cp, text.substr(k, n), where, utf8);
    k += n;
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
