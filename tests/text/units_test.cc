#include "text/units.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_folder.h"

namespace korvel {
namespace {

// README's table of units is the table the importer reads by.
TEST(StandUnits, ReadmeShowsTheTableTheImporterUses) {
  const std::string readme = file_bytes(std::string(KORVEL_SOURCE_DIR) + "/README.md");
  EXPECT_NE(std::string::npos, readme.find(units_table_markdown())) << units_table_markdown();
}

}  // namespace
}  // namespace korvel
