#include "text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "text/decimal_digits.h"

namespace korvel {

namespace {

void fill(char* out, int w, char c) {
  if (w > 0) std::memset(out, c, static_cast<std::size_t>(w));
}

// Right-justifies the n characters of text in the field, or fills it with asterisks.
void justify(char* out, int w, const char* text, int n) {
  if (n > w) {
    fill(out, w, '*');
    return;
  }
  fill(out, w - n, ' ');
  std::memcpy(out + (w - n), text, static_cast<std::size_t>(n));
}

// Infinity and NaN in any real field.
void put_special(char* out, int w, double x) {
  if (std::isnan(x)) {
    justify(out, w, "NaN", 3);
    return;
  }
  const bool negative = std::signbit(x);
  const char* name = negative ? "-Infinity" : "Infinity";
  const int n = negative ? 9 : 8;
  if (n <= w) {
    justify(out, w, name, n);
    return;
  }
  justify(out, w, negative ? "-Inf" : "Inf", n - 5);
}

// Writes sign, mantissa "d.ddd" (one digit, the point, d digits) and the exponent: E, sign and two
// digits up to 99, or sign and three digits with or without the letter. Returns the length,
// which is exponent_length(x, d, letter_always).
int exponent_form(char* text, double x, int d, bool letter_always) {
  int n = 0;
  if (std::signbit(x) && x != 0) text[n++] = '-';
  // The digits go one place to the right; the first then moves before the point.
  const int exponent = significant_digits(x, d + 1, text + n + 1);
  text[n] = text[n + 1];
  text[n + 1] = '.';
  n += d + 2;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const bool three = magnitude > 99 || letter_always;
  if (magnitude <= 99 || letter_always) text[n++] = 'E';
  text[n++] = exponent < 0 ? '-' : '+';
  if (three) text[n++] = static_cast<char>('0' + magnitude / 100);
  text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  text[n++] = static_cast<char>('0' + magnitude % 10);
  return n;
}

int exponent_length(double x, int d, bool letter_always) {
  return (std::signbit(x) && x != 0 ? 1 : 0) + d + 2 + (letter_always ? 5 : 4);
}

}  // namespace

void put_fixed(char* out, int w, int d, double x) {
  if (!std::isfinite(x)) {
    put_special(out, w, x);
    return;
  }
  char digits[340];
  int integer_digits = 0;
  const int count = fixed_digits(x, d, digits, &integer_digits);
  bool zero = true;
  for (int k = 0; k < count && zero; ++k) zero = digits[k] == '0';
  const bool negative = std::signbit(x) && !zero;
  // The 0 before the point goes when the field has no room for it.
  const bool lone_zero = integer_digits == 1 && digits[0] == '0';
  const int shown_integer = lone_zero && count + 1 + (negative ? 1 : 0) > w ? 0 : integer_digits;
  const int n = (negative ? 1 : 0) + shown_integer + 1 + d;
  if (n > w) {
    fill(out, w, '*');
    return;
  }
  char* p = out;
  fill(p, w - n, ' ');
  p += w - n;
  if (negative) *p++ = '-';
  std::memcpy(p, digits + (integer_digits - shown_integer),
              static_cast<std::size_t>(shown_integer));
  p += shown_integer;
  *p++ = '.';
  std::memcpy(p, digits + integer_digits, static_cast<std::size_t>(d));
}

void put_exponent(char* out, int w, int d, double x) {
  if (!std::isfinite(x)) {
    put_special(out, w, x);
    return;
  }
  const int n = exponent_length(x, d, false);
  if (n > w) {
    fill(out, w, '*');
    return;
  }
  fill(out, w - n, ' ');
  exponent_form(out + (w - n), x, d, false);
}

void put_integer(char* out, int w, int64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  justify(out, w, buf, static_cast<int>(res.ptr - buf));
}

void put_list_real(char* out, double x) {
  if (!std::isfinite(x)) {
    put_special(out, kListRealWidth, x);
    return;
  }
  char sig[16];
  const int exponent = significant_digits(x, 15, sig);
  if (x == 0 || exponent < -1 || exponent > 14) {
    char text[48];
    justify(out, kListRealWidth, text, exponent_form(text, x, 15, true));
    return;
  }
  // 15 significant digits with the point after digit exponent + 1, or "0." before them.
  char text[24];
  int n = 0;
  if (std::signbit(x)) text[n++] = '-';
  if (exponent < 0) {
    text[n++] = '0';
    text[n++] = '.';
    std::memcpy(text + n, sig, 15);
    n += 15;
  } else {
    std::memcpy(text + n, sig, static_cast<std::size_t>(exponent + 1));
    n += exponent + 1;
    text[n++] = '.';
    std::memcpy(text + n, sig + exponent + 1, static_cast<std::size_t>(14 - exponent));
    n += 14 - exponent;
  }
  justify(out, 19, text, n);
  fill(out + 19, 5, ' ');
}

std::string plain_number(double x, int p) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  char sig[18];
  const int exponent = significant_digits(x, p, sig);
  std::string digits(sig, static_cast<std::size_t>(p));
  std::string text;
  if (exponent >= 0) {
    if (exponent + 1 > p) digits.append(static_cast<std::size_t>(exponent + 1 - p), '0');
    text = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (std::signbit(x) && text != "0") text.insert(0, 1, '-');
  return text;
}

}  // namespace korvel
