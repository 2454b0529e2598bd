#include "text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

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

bool all_zero_digits(const char* s, const char* end) {
  for (; s != end; ++s) {
    if (*s >= '1' && *s <= '9') return false;
  }
  return true;
}

// Digits of |x| in exponent form with d digits after the point: writes the mantissa
// "d.ddd" into mant and returns the decimal exponent.
int scientific_digits(double magnitude, int d, char* mant, int* mant_len) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, d);
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(res.ptr - buf)));
  *mant_len = static_cast<int>(e - buf);
  std::memcpy(mant, buf, static_cast<std::size_t>(*mant_len));
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
  return exponent;
}

}  // namespace

void put_fixed(char* out, int w, int d, double x) {
  if (!std::isfinite(x)) {
    put_special(out, w, x);
    return;
  }
  char buf[400];
  char* p = buf + 1;  // room for the sign
  auto res = std::to_chars(p, buf + sizeof buf - 1, std::fabs(x), std::chars_format::fixed, d);
  char* end = res.ptr;
  if (d == 0) *end++ = '.';
  const bool negative = std::signbit(x) && !all_zero_digits(p, end);
  if (p[0] == '0' && p[1] == '.' && (end - p) + (negative ? 1 : 0) > w) ++p;  // drop the 0
  if (negative) *--p = '-';
  justify(out, w, p, static_cast<int>(end - p));
}

void put_exponent(char* out, int w, int d, double x) {
  if (!std::isfinite(x)) {
    put_special(out, w, x);
    return;
  }
  char text[420];
  int n = 0;
  if (std::signbit(x) && x != 0) text[n++] = '-';
  int mant_len = 0;
  const int exponent = scientific_digits(std::fabs(x), d, text + n, &mant_len);
  n += mant_len;
  if (d == 0) text[n++] = '.';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude <= 99) text[n++] = 'E';
  text[n++] = exponent < 0 ? '-' : '+';
  if (magnitude > 99) text[n++] = static_cast<char>('0' + magnitude / 100);
  text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  text[n++] = static_cast<char>('0' + magnitude % 10);
  justify(out, w, text, n);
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
  char digits[32];
  int mant_len = 0;
  const int exponent = scientific_digits(std::fabs(x), 14, digits, &mant_len);
  const bool negative = std::signbit(x) && x != 0;
  if (x == 0 || exponent < -1 || exponent > 14) {
    // One digit, the point, 15 digits, E, sign and always three exponent digits.
    char text[32];
    int n = 0;
    if (negative) text[n++] = '-';
    const int m = scientific_digits(std::fabs(x), 15, text + n, &mant_len);
    n += mant_len;
    const int magnitude = m < 0 ? -m : m;
    text[n++] = 'E';
    text[n++] = m < 0 ? '-' : '+';
    text[n++] = static_cast<char>('0' + magnitude / 100);
    text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
    text[n++] = static_cast<char>('0' + magnitude % 10);
    justify(out, kListRealWidth, text, n);
    return;
  }
  // digits holds "d.dddddddddddddd" (15 significant digits); place the point after digit
  // exponent + 1, or write "0." before them for exponent -1.
  char text[24];
  int n = 0;
  if (negative) text[n++] = '-';
  char sig[15];
  sig[0] = digits[0];
  std::memcpy(sig + 1, digits + 2, 14);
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
