/*
 * Builds CSV fields and records and converts text between UTF-8 and Windows-1252. Fields are made
 * first, by csv_number or csv_text; csv_record only joins them, so a text handed to it directly
 * gets no quotes.
 */
#include "text/csv.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/text_encoding.h"

namespace korvel {

namespace {

// The Windows-1252 code of a character, or '?'.
char code_1252(char32_t c) {
  const int code = windows1252_code(c);
  return code < 0 ? '?' : static_cast<char>(code);
}

}  // namespace

void append_csv_number(std::string& out, double x) {
  // Taken apart from the rest because to_chars may write a NaN with a sign.
  if (std::isnan(x)) {
    out.append("nan");
    return;
  }
  // The shortest form of a double takes at most 24 characters, so 32 are enough.
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, x);
  out.append(buf, r.ptr);
}

std::string csv_number(double x) {
  std::string s;
  append_csv_number(s, x);
  return s;
}

std::string csv_text(std::string_view bytes) {
  const std::string utf8 = utf8_text(bytes);
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return utf8;
  std::string out = "\"";
  for (char c : utf8) {
    // A quote inside the field is doubled: a"b is written "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csv_record(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) out += ',';
    out += fields[k];
  }
  return out + "\r\n";
}

std::string utf8_from_1252(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    const char32_t c = from_windows1252(b);
    // A code of 0 means no character, except for the byte 0 itself.
    put_utf8(out, c != 0 || b == 0 ? c : 0xFFFD);
  }
  return out;
}

std::string utf8_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t k = 0; k < bytes.size();) {
    char32_t c = 0;
    // n is the length of a valid sequence at k; 0 sends this one byte through Windows-1252.
    const std::size_t n = utf8_at(bytes, k, c);
    if (n > 0) {
      out.append(bytes.substr(k, n));
      k += n;
      continue;
    }
    const char32_t code = from_windows1252(static_cast<unsigned char>(bytes[k]));
    put_utf8(out, code != 0 ? code : 0xFFFD);
    ++k;
  }
  return out;
}

std::string windows1252_from_utf8(std::string_view text) {
  std::string out;
  std::size_t k = 0;
  while (k < text.size()) {
    const auto b = static_cast<unsigned char>(text[k]);
    // The lead byte's top bits (110, 1110 or 11110) tell how many bytes follow; -1 marks a byte
    // that cannot lead.
    const int extra = b < 0x80         ? 0
                      : (b >> 5) == 6  ? 1
                      : (b >> 4) == 14 ? 2
                      : (b >> 3) == 30 ? 3
                                       : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool valid = extra >= 0 && k + static_cast<std::size_t>(extra) < text.size();
    for (int j = 1; valid && j <= extra; ++j) {
      const auto next = static_cast<unsigned char>(text[k + static_cast<std::size_t>(j)]);
      valid = (next & 0xC0) == 0x80;
      // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Only one byte is passed over, so a good character right after a broken sequence is still
      // read.
      out += '?';
      ++k;
      continue;
    }
    out += code_1252(c);
    k += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace korvel
