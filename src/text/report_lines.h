#pragma once
// The pieces of the plain-text reports laid out in columns: padded texts, a figure in its
// exponent field, a line and a section heading written as records of an Output. A report's .cc
// takes them in with `using namespace report_columns;`.

#include <cstddef>
#include <string>

#include "core/output.h"

namespace korvel::report_columns {

// The width of every figure column of these reports.
constexpr int kField = 15;

// The text followed by blanks up to w characters; a text of w or more stays whole.
std::string left(const std::string& text, std::size_t w);

// The text after blanks up to w characters; a text of w or more stays whole.
std::string right(const std::string& text, std::size_t w);

// x in exponent form with six decimals (1PE15.6), right-aligned in kField characters.
std::string exponent(double x);

// The text as one record of out.
void line(Output& out, const std::string& text);

// A section heading: two empty records, the title, two empty records.
void section(Output& out, const char* title);

}  // namespace korvel::report_columns
