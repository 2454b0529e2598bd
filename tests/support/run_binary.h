#pragma once
// Support for end-to-end tests: a run of the real korvel binary in a case folder.

#include <filesystem>
#include <string>

#include "support/case_folder.h"

namespace korvel {

struct RunResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs korvel with the folder as its working folder, standard input empty; under the command
// in KORVEL_TEST_WRAPPER when that is set ("valgrind -q --error-exitcode=99"). setup runs in the
// same shell first ("ulimit -f 1000;").
RunResult run_korvel_in(const std::filesystem::path& dir, const std::string& args = "",
                        const std::string& setup = "");

#ifndef _WIN32
// True when the process is gone, or a zombie its parent has not reaped yet, within a generous
// while (an ended process takes a moment to go on a loaded machine).
bool process_ended(const std::string& pid);
#endif

}  // namespace korvel
