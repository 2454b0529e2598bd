#pragma once
// Whether someone watches the console: standard output is a terminal, not a file or a pipe.

namespace korvel {

bool standard_output_is_terminal();

}  // namespace korvel
