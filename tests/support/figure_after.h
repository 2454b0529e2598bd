#pragma once
// The number a report prints after a label.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace korvel {

// The number after `label` in the text; a failure of the test, and NaN, where the text has no
// label.
inline double figure_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << label;
    return NAN;
  }
  return std::stod(text.substr(at + label.size()));
}

}  // namespace korvel
