/*
 * Shows a prompt, waits for an empty line and throws FatalStop.
 */
#include "core/console.h"

#include <istream>
#include <string>

#include "core/errors.h"

namespace korvel {

void pause_and_stop(Console& console, std::string_view prompt) {
  if (!console.pause) throw FatalStop{};
  console.screen.append(prompt);
  console.screen.end_record();
  std::string line;
  while (std::getline(console.keyboard, line)) {
    // getline leaves the \r of a CR LF ending in the line.
    if (line.empty() || line == "\r") break;
  }
  throw FatalStop{};
}

}  // namespace korvel
