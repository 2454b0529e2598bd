/*
 * Pads texts to a column width, formats figures and writes each line as one record of the output.
 */
#include "text/report_lines.h"

#include "text/number_format.h"

namespace korvel::report_columns {

std::string left(const std::string& text, std::size_t w) {
  return text.size() >= w ? text : text + std::string(w - text.size(), ' ');
}

std::string right(const std::string& text, std::size_t w) {
  return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

std::string exponent(double x) {
  // put_exponent fills exactly kField characters in place, so the string needs its full size
  // first. Finite values take at most 13.
  std::string field(kField, ' ');
  put_exponent(field.data(), kField, 6, x);
  return field;
}

void line(Output& out, const std::string& text) {
  out.append(text);
  out.end_record();
}

void section(Output& out, const char* title) {
  line(out, "");
  line(out, "");
  line(out, title);
  line(out, "");
  line(out, "");
}

}  // namespace korvel::report_columns
