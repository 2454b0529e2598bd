// The thread pools on a whole run in this process, with the sizes at which they start lowered so
// that the demo case goes through all of them (the record readers, the row formatters, the
// table written ahead): threads that cannot start, none or only some, leave every output with
// the bytes of the run that starts no pool at all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "core/output.h"
#include "core/worker_threads.h"
#include "run/run_sequence.h"
#include "support/case_folder.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

// The pool limits of one run, put back afterwards.
struct Limits {
  Limits(int32_t min_samples, int64_t chunk_rows, int threads) {
    PoolLimits& p = pool_limits();
    p.min_record_samples = min_samples;
    p.chunk_rows = chunk_rows;
    p.threads_allowed = threads;
  }
  ~Limits() {
    PoolLimits& p = pool_limits();
    p.min_record_samples = PoolLimits().min_record_samples;
    p.chunk_rows = PoolLimits().chunk_rows;
    p.threads_allowed = -1;
  }
};

// Every file the demo run leaves in resultados/, by name.
std::map<std::string, std::string> demo_run(int32_t min_samples, int64_t chunk_rows, int threads) {
  const DemoFolder demo;
  const Limits limits(min_samples, chunk_rows, threads);
  const InFolder inside(demo);
  Output screen = Output::memory();
  std::istringstream keyboard;
  Console console{screen, keyboard};
  run_korvel(console);
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(demo.at("resultados"))) {
    if (!e.is_regular_file()) continue;  // the submission's folder: its files by their paths
    files[e.path().lexically_relative(demo.at("resultados")).generic_string()] =
        file_bytes(e.path());
  }
  return files;
}

TEST(ThreadFallback, ThreadsThatCannotStartLeaveTheSameBytes) {
  // The same date in every HTML report.
#ifdef _WIN32
  _putenv_s("SOURCE_DATE_EPOCH", "1700000000");
#else
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
#endif
  const std::map<std::string, std::string> plain = demo_run(1 << 30, 1 << 30, -1);
  ASSERT_EQ(15u, plain.size());  // eight reports, seven files to upload
  struct Case {
    const char* what;
    int threads;
  };
  const Case cases[] = {
      {"every thread starts", -1}, {"no thread starts", 0}, {"one starts", 1}, {"three", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<std::string, std::string> got = demo_run(16, 64, c.threads);
    EXPECT_EQ(plain.size(), got.size());
    for (const auto& [name, bytes] : plain) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(got.count(name) == 1);
      EXPECT_TRUE(bytes == got.at(name));
    }
  }
}

}  // namespace

}  // namespace korvel
