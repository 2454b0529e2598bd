#pragma once
// With KORVEL_FUZZ_VERBOSE set, the outcome of every input goes to standard error (to see what
// the seeds of a corpus reach).

#include <cstdio>
#include <cstdlib>

inline void note(const char* outcome, const char* detail = "") {
  static const bool verbose = std::getenv("KORVEL_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "outcome: %s %s\n", outcome, detail);
}
