#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Every file the demo run leaves in resultados/, by name; setup runs in the shell before korvel.
std::map<std::string, std::string> demo_outputs(const std::string& setup) {
  const DemoFolder demo;
  const RunResult r = run_korvel_in(demo.root(), "", setup);
  EXPECT_EQ(0, r.status) << r.err;
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(demo.at("resultados"))) {
    files[e.path().filename().string()] = file_bytes(e.path());
  }
  return files;
}

// On a CPU without fused multiply-add glibc takes other pow and log10 code, whose last bits
// differ; hiding AVX2 and FMA from it shows that path here. The reports do not move: the model's
// powers and logarithms are the program's own, correctly rounded.
TEST(SameBytes, WhicheverPowTheCLibraryTakes) {
  const std::map<std::string, std::string> plain = demo_outputs("");
  const std::map<std::string, std::string> other =
      demo_outputs("GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA; export GLIBC_TUNABLES;");
  ASSERT_EQ(6u, plain.size());
  ASSERT_EQ(plain.size(), other.size());
  for (const auto& [name, bytes] : plain) {
    SCOPED_TRACE(name);
    ASSERT_EQ(1u, other.count(name));
    EXPECT_TRUE(bytes == other.at(name));
  }
}

}  // namespace
}  // namespace korvel
