#pragma once
// Rows of the time-series table, written as the table writes them, for the tests of the plots.

#include <cstddef>
#include <cstdio>
#include <string>

namespace korvel {

// A row: the time in F12.7, then sixteen fields in 1PE15.6 (C's %15.6E gives the same text for
// exponents of two digits); column 2 holds f, the others g.
inline std::string table_row(double t, double f, double g = 0) {
  char text[400];
  int at = std::snprintf(text, sizeof text, "%12.7f%15.6E", t, f);
  for (int c = 3; c <= 17; ++c) {
    at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "%15.6E", g);
  }
  return std::string(text) + "\r\n";
}

}  // namespace korvel
