#include "importer/import_targets.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korvel {

namespace {

// A folder given with backslashes on Windows gets its files with backslashes too, never
// casos\wkgf/entrada; everywhere else, and for a folder given with '/', the separator is '/'.
TEST(ImportTargets, TheFolderKeepsTheSeparatorItWasGivenWith) {
  const bool windows = std::filesystem::path::preferred_separator == '\\';
  EXPECT_EQ(windows ? "casos\\wkgf\\entrada" : "casos\\wkgf/entrada",
            in_folder("casos\\wkgf", "entrada"));
  EXPECT_EQ("casos/wkgf/entrada", in_folder("casos/wkgf", "entrada"));
  EXPECT_EQ("./entrada", in_folder(".", "entrada"));
  EXPECT_EQ("C:/a\\b/entrada", in_folder("C:/a\\b", "entrada"));  // both: as before
}

}  // namespace

}  // namespace korvel
