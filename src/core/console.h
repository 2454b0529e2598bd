#pragma once
// The operator's console: standard output for messages, standard input for the pause.

#include <iosfwd>
#include <string_view>

#include "core/output.h"

namespace korvel {

struct Console {
  Output& screen;
  std::istream& keyboard;
  bool pause = true;  // false where no operator watches (a campaign): the stops do not wait
};

// The prompt of the line-limit stop.
inline constexpr std::string_view kPausePrompt = "Pressione Enter para continuar.";

// Writes the prompt as one record, waits for an empty line (a non-empty one is passed over; the
// end of the input ends the wait at once), then stops the run by throwing FatalStop. Without
// pause, neither the prompt nor the wait: the stop alone, after the messages already written.
[[noreturn]] void pause_and_stop(Console& console, std::string_view prompt);

}  // namespace korvel
