// The campaign's overlay plots: their titles, labels and legends print as written (gnuplot's
// enhanced text would make the "_ii" of vetor_ii a subscript), checked by gnuplot itself on an
// SVG copy of the script; and the images drawn by a real gnuplot take their names whole,
// leaving no hidden file behind, while a plotter that fails leaves the earlier images as they
// were. A long curve is drawn from the rows of its series file that each pixel column shows,
// and its drawing leaves nothing behind.

#include "campaign/overlay_plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/overlay_curves.h"
#include "plots/plot_support.h"
#include "support/case_folder.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

FolderResult completed(const std::string& name) {
  FolderResult r;
  r.folder = {name, name};
  r.status = 0;
  Firing f;
  for (int j = 0; j < 20; ++j) f.curve.push_back({0.01 * j, 100.0 + j, 10.0 + j, std::nan("")});
  r.firing = f;
  return r;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(OverlayPlots, TitlesLabelsAndLegendsPrintAsWritten) {
  if (!gnuplot_on_path()) GTEST_SKIP() << "gnuplot is not installed";
  const CaseFolder dir = CaseFolder::bare();
  const InFolder here(dir);
  const std::vector<FolderResult> results = {completed("vetor_ii"), completed("ensaio^2 {a}")};
  std::string script = overlay_script(results, "");
  script = replaced(script, "set term png nocrop", "set term svg");
  script = replaced(script, ".png'", ".svg'");
  write_file("overlay.gnu", script);
  ASSERT_EQ(0, std::system("gnuplot overlay.gnu 2>/dev/null"));
  for (const char* image : {"campanha_empuxo.svg", "campanha_pressao.svg"}) {
    SCOPED_TRACE(image);
    const std::string svg = file_bytes(image);
    // Text gnuplot prints as written is one <text> element; enhanced text is cut in pieces.
    for (const char* text :
         {">vetor_ii<", ">ensaio^2 {a}<", ">tempo desde a subida a 5 % do empuxo"}) {
      EXPECT_NE(std::string::npos, svg.find(text)) << text;
    }
  }
  EXPECT_NE(std::string::npos, file_bytes("campanha_empuxo.svg").find(">Campanha: empuxo<"));
}

// The real gnuplot draws both images; they take their names whole and the hidden folder goes.
// A plotter that fails then leaves them as they were, with one warning.
TEST(OverlayPlots, ImagesTakeTheirNamesWholeOrNotAtAll) {
  if (!gnuplot_on_path()) GTEST_SKIP() << "gnuplot is not installed";
  const CaseFolder dir = CaseFolder::bare();
  const InFolder here(dir);
  const std::vector<FolderResult> results = {completed("a"), completed("b")};
  testing::internal::CaptureStderr();
  write_overlay_plots(results, "", {});
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ((std::vector<std::string>{"campanha_empuxo.png", "campanha_graficos.gnu",
                                      "campanha_pressao.png"}),
            names_in(dir.root()));
  for (const char* image : {"campanha_empuxo.png", "campanha_pressao.png"}) {
    SCOPED_TRACE(image);
    const PngInfo png = png_info(image);
    EXPECT_TRUE(png.valid);
    EXPECT_EQ(1280u, png.width);
    EXPECT_EQ(720u, png.height);
  }
  const std::string empuxo = file_bytes("campanha_empuxo.png");
  const std::string pressao = file_bytes("campanha_pressao.png");
  // A plotter that writes half an image and fails.
  write_file("falha.sh",
             "#!/bin/sh\nprintf meia > \"$(dirname \"$1\")/campanha_empuxo.png\"\nexit 3\n");
  fs::permissions("falha.sh", fs::perms::owner_all);
  testing::internal::CaptureStderr();
  write_overlay_plots(results, "", {(dir.root() / "falha.sh").string(), 300});
  EXPECT_EQ(
      "AVISO: os graficos da campanha nao foram desenhados (o gnuplot terminou com o codigo 3)\n",
      testing::internal::GetCapturedStderr());
  EXPECT_EQ(empuxo, file_bytes("campanha_empuxo.png"));
  EXPECT_EQ(pressao, file_bytes("campanha_pressao.png"));
  EXPECT_EQ((std::vector<std::string>{"campanha_empuxo.png", "campanha_graficos.gnu",
                                      "campanha_pressao.png", "falha.sh"}),
            names_in(dir.root()));
}

// KORVEL_REDUCAO set for the test's time.
class Reduction {
 public:
  explicit Reduction(const char* rows) { setenv("KORVEL_REDUCAO", rows, 1); }
  ~Reduction() { unsetenv("KORVEL_REDUCAO"); }
  Reduction(const Reduction&) = delete;
  Reduction& operator=(const Reduction&) = delete;
};

TEST(OverlayPlots, LongCurvesAreDrawnFromRowsOfTheirSeries) {
  if (!gnuplot_on_path()) GTEST_SKIP() << "gnuplot is not installed";
  const CaseFolder dir = CaseFolder::bare();
  const InFolder here(dir);
  const Reduction reduction("1280");
  // A noisy window of 20,000 rows in the series file of folder "longa".
  constexpr int kRows = 20000;
  std::string csv = "t [s],F [N],Ii [N.s],P0 [Pa],fm [kg/s],c_inst [m/s],FP [N],FQML [N]\r\n";
  std::vector<CurvePoint> whole;
  for (int i = 0; i < kRows; ++i) {
    const double t = 1e-4 * i, F = 200 + 50 * std::sin(1e-3 * i) + (i * 7919 % 13);
    const double P0 = 3e6 + 1e3 * (i * 104729 % 17);
    char row[200];
    std::snprintf(row, sizeof row, "%.17g,%.17g,0,%.17g,0,0,0,0\r\n", t, F, P0);
    csv += row;
    whole.push_back({t - 0.01, F, P0 / 1e5, std::nan("")});
  }
  fs::create_directories("longa/resultados");
  write_file("longa/resultados/caso_serie.csv", csv);
  FolderResult r;
  r.folder = {"longa", "longa"};
  r.status = 0;
  Firing f;
  f.series_csv = "resultados/caso_serie.csv";
  f.t5 = 0.01;
  for (int i = 0; i < kRows; i += curve_step(kRows)) f.curve.push_back(whole[i]);
  if ((kRows - 1) % curve_step(kRows) != 0) f.curve.push_back(whole.back());
  r.firing = f;
  testing::internal::CaptureStderr();
  write_overlay_plots({r}, "", {});
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ((std::vector<std::string>{"campanha_empuxo.png", "campanha_graficos.gnu",
                                      "campanha_pressao.png", "longa"}),
            names_in(dir.root()));
  // The script's curve: each of its rows one of the window's, in their order, from its first to
  // its last; at most the first, last, smallest and largest thrust and pressure of each of the
  // image's 1,280 pixel columns.
  std::istringstream script(file_bytes("campanha_graficos.gnu"));
  std::string line;
  while (std::getline(script, line) && line != "$curva1 << EOD") {
  }
  std::vector<std::size_t> rows;
  while (std::getline(script, line) && line != "EOD") {
    CurvePoint p{};
    std::istringstream fields(line);
    std::string pm;
    fields >> p[0] >> p[1] >> p[2] >> pm;
    std::size_t at = rows.empty() ? 0 : rows.back() + 1;
    while (at < whole.size() &&
           !(whole[at][0] == p[0] && whole[at][1] == p[1] && whole[at][2] == p[2]))
      ++at;
    ASSERT_LT(at, whole.size()) << line;
    rows.push_back(at);
  }
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.size(), 6u * 1280u);
  EXPECT_EQ(0u, rows.front());
  EXPECT_EQ(whole.size() - 1, rows.back());
}

}  // namespace

}  // namespace korvel
