/*
 * Formats a moment as day, month, year, hour and minute, taking it from the environment when that
 * holds a usable number and from the clock otherwise.
 */
#include "core/run_date.h"

#include <cstdio>
#include <cstdlib>

namespace korvel {

std::string date_text(std::time_t moment, bool utc) {
  const std::tm* parts = utc ? std::gmtime(&moment) : std::localtime(&moment);
  if (parts == nullptr) return "?";
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d%s", parts->tm_mday, parts->tm_mon + 1,
                parts->tm_year + 1900, parts->tm_hour, parts->tm_min, utc ? " UTC" : "");
  return text;
}

std::string run_date_text() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // An empty value leaves end at epoch, and "12x" leaves it at the x; both fall back to the
    // clock, as negative numbers do.
    if (end != epoch && *end == '\0' && seconds >= 0)
      return date_text(static_cast<std::time_t>(seconds), true);
  }
  return date_text(std::time(nullptr), false);
}

}  // namespace korvel
