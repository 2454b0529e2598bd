/*
 * Builds the text of a stand file in memory, and detects a sanitizer at compile time or a wrapper
 * from the environment at run time.
 */
#include "support/limited_import.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvel {

std::string stand_file(int n) {
  std::string text = "t,F\n";
  char line[48];
  for (int i = 0; i < n; ++i) {
    // Both bounds are exclusive: n = 10 puts 100 in rows 5, 6 and 7.
    const double F = i > 4 * n / 10 && i < 8 * n / 10 ? 100 : 0.5 * std::sin(i);
    std::snprintf(line, sizeof line, "%.4f,%.4f\n", i / 10000.0, F);
    text += line;
  }
  return text;
}

bool under_a_checker() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return true;
#endif
#endif
  return std::getenv("KORVEL_TEST_WRAPPER") != nullptr;
}

}  // namespace korvel
