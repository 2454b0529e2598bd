/*
 * Forwards to the platform layer, whose header callers then need not include.
 */
#include "core/terminal.h"

#include "core/platform.h"

namespace korvel {

bool standard_output_is_terminal() { return platform::standard_output_is_terminal(); }

}  // namespace korvel
