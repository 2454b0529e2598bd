#pragma once
// Rendering of one number into a field of exactly w characters. Values are rounded from their
// exact binary value to the digits shown, ties to even. A value too wide for its field gives w
// asterisks; infinities are "Infinity" or "Inf" and not-a-number "NaN", when the field holds them.

#include <cstdint>
#include <string>

namespace korvel {

// Fw.d: fixed point with d digits after the point (0 <= d <= kMaxFixedDecimals); the 0 before
// the point goes when there is no room for it (F5.3 of -0.5 is "-.500"); a value whose digits are
// all zero has no minus sign.
constexpr int kMaxFixedDecimals = 17;
void put_fixed(char* out, int w, int d, double x);

// 1P,Ew.d: one nonzero digit, the point, d digits (0 <= d <= kMaxExponentDecimals) and the
// exponent: E, sign and two digits up to 99, sign and three digits without the letter from 100 on
// (1.000000-100).
constexpr int kMaxExponentDecimals = 16;
void put_exponent(char* out, int w, int d, double x);

// Iw: decimal digits, a minus sign for negative values.
void put_integer(char* out, int w, int64_t v);

// List-directed real in 24 columns: fixed point with 15 significant digits in the first 19 columns
// and 5 blanks when the rounded magnitude is in [0.1, 1e15); otherwise, and for zero, one digit,
// the point, 15 digits, E, sign and three exponent digits, right-justified.
constexpr int kListRealWidth = 24;
void put_list_real(char* out, double x);

// List-directed integer in 12 columns.
constexpr int kListIntegerWidth = 12;

// A real in plain decimal form, for files that other programs read: rounded to p significant
// digits (1 <= p <= 17), no exponent, no trailing zeros after the point and no point for a whole
// number (29, 0.0895, -1.5, 0). Infinity and NaN as in the fields ("Infinity", "NaN").
std::string plain_number(double x, int p);

}  // namespace korvel
