#pragma once
// For the tests that run korvel importar under a limit (memory, file size, a full disk): a
// stand file of any length, and whether a checker that reserves memory of its own runs the
// binary.

#include <string>

namespace korvel {

// A stand file of n rows at 10 kHz: a burn of 100 N from 40 % to 80 % of it.
std::string stand_file(int n);

// True under a sanitizer or under KORVEL_TEST_WRAPPER (valgrind, say).
bool under_a_checker();

}  // namespace korvel
