#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOtherPath =
    "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA; export GLIBC_TUNABLES;";

// Every file a run leaves in the folder's resultados/, by name; setup runs in the shell before
// korvel. The folder's resultados/ is emptied first. The HTML report shows the date given.
std::map<std::string, std::string> outputs(const CaseFolder& folder, const std::string& setup) {
  folder.clear("resultados");
  const RunResult r = run_korvel_in(
      folder.root(), "", "SOURCE_DATE_EPOCH=1700000000; export SOURCE_DATE_EPOCH; " + setup);
  EXPECT_EQ(0, r.status) << r.err;
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder.at("resultados"))) {
    if (!e.is_regular_file()) continue;  // the submission's folder: its files by their paths
    files[e.path().lexically_relative(folder.at("resultados")).generic_string()] =
        file_bytes(e.path());
  }
  return files;
}

// The benchmark's case generator, 100,000 samples (10 s of a 10 kHz stand, no plots), in a
// fresh folder.
CaseFolder bench_case() {
  CaseFolder folder = CaseFolder::bare();
  const std::string command = std::string("python3 '") + KORVEL_SOURCE_DIR +
                              "/bench/make_case.py' '" + folder.root().string() + "' 100000";
  EXPECT_EQ(0, std::system(command.c_str())) << command;
  return folder;
}

// On a CPU without fused multiply-add glibc takes other pow and log10 code, whose last bits
// differ; hiding AVX2 and FMA from it shows that path here. The reports do not move: the model's
// powers and logarithms are the program's own, correctly rounded.
// The bundled demo and a 100,000-sample record of the benchmark's kind, whose nozzle crosses the
// range where the exit limits the expansion (millions of powers).
TEST(SameBytes, WhicheverPowTheCLibraryTakes) {
  struct Case {
    const char* name;
    std::function<CaseFolder()> make;
  };
  const Case cases[] = {{"demo", [] { return CaseFolder(DemoFolder()); }},
                        {"100000 samples", bench_case}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CaseFolder folder = c.make();
    const std::map<std::string, std::string> plain = outputs(folder, "");
    const std::map<std::string, std::string> other = outputs(folder, kOtherPath);
    ASSERT_EQ(15u, plain.size());  // eight reports, seven files to upload
    ASSERT_EQ(plain.size(), other.size());
    for (const auto& [name, bytes] : plain) {
      SCOPED_TRACE(name);
      ASSERT_EQ(1u, other.count(name));
      EXPECT_TRUE(bytes == other.at(name));
    }
  }
}

}  // namespace
}  // namespace korvel
