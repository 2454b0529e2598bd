#include "reports/submission.h"

#include <gtest/gtest.h>

#include <string>

#include "core/paths.h"

namespace korvel {

TEST(Submission, TheFolderIsInsideResultados) {
  EXPECT_EQ(std::string(kResultFolder) + "submissao/", submission_folder());
}

// The case name as the files' stem: its folders left out, ASCII, blanks and the characters a
// file name cannot hold as "_".
TEST(Submission, TheStemIsTheCaseNameAsAFileName) {
  struct Case {
    const char* caso;
    const char* stem;
  };
  for (const Case c : {Case{"demo", "demo"}, Case{"caso completo", "caso_completo"},
                       Case{"ensaios/motor 1", "motor_1"}, Case{"a\\b:c", "b_c"},
                       Case{"pol\xEAmica", "polemica"}, Case{"", "motor"}, Case{"..", "motor"}}) {
    SCOPED_TRACE(c.caso);
    korvel::Run run;
    run.in.caso = c.caso;
    EXPECT_EQ(c.stem, motor_stem(run));
  }
}

}  // namespace korvel
