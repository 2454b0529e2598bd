/*
 * Checks the two functions that decide whether a plot counts as drawn. image_fault() reads files
 * written for each case, and plot_warning() combines a process result with an image check passed
 * in as a function, so its cases need neither a plotter nor an image. In both, an empty text means
 * success and any other text is the reason shown to the user.
 */
#include "plots/image_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/case_folder.h"
#include "support/tiny_png.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

TEST(ImageCheck, OnlyAWholePngPasses) {
  std::string zero_width = tiny_png("x");
  // The 8-byte signature, the chunk length and the chunk type (4 bytes each) put the big-endian
  // width at bytes 16 to 19, so byte 19 is its lowest.
  zero_width[16 + 3] = '\0';  // the width's last byte: 0 pixels wide
  struct Case {
    const char* what;
    std::string bytes;  // "-" for no file
    std::string fault;
  };
  const Case cases[] = {
      {"no file", "-", "a imagem nao foi criada"},
      {"empty", "", "a imagem esta vazia"},
      {"random bytes", "\x13\xF7 ruido \x01\x02\x03 ruido ruido ruido",
       "a imagem nao e um PNG completo"},
      {"the head only (cut short)", kPngHead + "IDAT", "a imagem nao e um PNG completo"},
      {"shorter than a head", kPngHead.substr(0, 10), "a imagem nao e um PNG completo"},
      {"0 pixels wide", zero_width, "a imagem nao e um PNG completo"},
      {"whole", tiny_png("pixels"), ""},
  };
  CaseFolder dir = CaseFolder::bare();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path image = dir.at("imagem.png");
    // All cases share one path, so the image of the case before must go first; removing a file
    // that does not exist is no error.
    fs::remove(image);
    if (c.bytes != "-") write_file(image, c.bytes);
    EXPECT_EQ(c.fault, image_fault(image.string()));
  }
}

// The real plotter's image passes.
TEST(ImageCheck, GnuplotsImagePasses) {
  if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gnuplot";
  CaseFolder dir = CaseFolder::bare();
  // The closing "set out" makes gnuplot finish and close the image before it is checked.
  write_file(dir.at("p.gnu"), "set term png size 64, 48\nset out '" + dir.at("g.png").string() +
                                  "'\nplot x\nset out\n");
  ASSERT_EQ(0, std::system(("gnuplot '" + dir.at("p.gnu").string() + "'").c_str()));
  EXPECT_EQ("", image_fault(dir.at("g.png").string()));
}

std::string never_drawn(const std::string&) { return "a imagem nao foi criada"; }
std::string always_drawn(const std::string&) { return ""; }

// The warning names the image and why it was not drawn, or is empty when the run drew it.
TEST(PlotWarning, SaysWhyTheImageWasNotDrawn) {
  struct Case {
    ProcessResult p;
    ImageCheck check;
    std::string warning;
  };
  const std::string head = "AVISO: o grafico g.png nao foi desenhado (";
  // The failing processes are paired with always_drawn, so their warnings can only come from the
  // process result; the row with code 0 and never_drawn shows that a normal exit alone is not
  // enough. In the third row the time limit is reported rather than the code 137.
  const Case cases[] = {
      {{false, -1, false, "sem gnuplot"}, always_drawn, head + "sem gnuplot)"},
      {{true, -1, false, "interrompido"}, always_drawn, head + "interrompido)"},
      {{true, 137, true, ""},
       always_drawn,
       head + "o gnuplot nao terminou no tempo limite e foi encerrado)"},
      {{true, 1, false, ""}, always_drawn, head + "o gnuplot terminou com o codigo 1)"},
      {{true, 0, false, ""}, never_drawn, head + "a imagem nao foi criada)"},
      {{true, 0, false, ""}, always_drawn, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    EXPECT_EQ(c.warning, plot_warning(c.p, "g.png", c.check));
  }
}

}  // namespace

}  // namespace korvel
