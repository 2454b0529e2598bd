#pragma once
// An image drawn under a hidden name and given its own only when whole: a plot that fails, is
// killed or is interrupted leaves the earlier image as it was, never a part of a new one.

#include <functional>
#include <string>

#include "plots/run_command.h"

namespace korvel {

// Writes text as the script at its path and draws it from a hidden copy whose `set out` line
// names the hidden image beside image (run starts the plotter on the script it is given); the
// image is renamed into place when the plotter drew a whole PNG. The warning of plot_warning
// (naming image), or "" when the image was drawn. The hidden files go in any case.
std::string draw_hidden(const std::string& script, const std::string& text,
                        const std::string& image,
                        const std::function<ProcessResult(const std::string&)>& run);

}  // namespace korvel
