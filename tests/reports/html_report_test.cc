#include "reports/html_report.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "analysis/certification.h"
#include "support/run_builder.h"

namespace korvel {
namespace {

const char kDate[] = "14/11/2023 22:13 UTC";

std::string padded(const std::string& text, std::size_t length) {
  return text + std::string(length - text.size(), ' ');
}

std::string shortest(double x) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// A trapezoid of 2 s at 100 Hz: 0.5 s up to 200 N, 1 s flat, 0.5 s down, quiet before and after.
korvel::Run trapezoid_run() {
  std::vector<double> F(301, 0.0);
  for (int k = 50; k <= 250; ++k) {
    const double t = (k - 50) * 0.01;
    F[static_cast<std::size_t>(k)] = t < 0.5 ? 400 * t : t < 1.5 ? 200 : 400 * (2 - t);
  }
  korvel::Run run = RunBuilder().record(0.01, F).window(51, 251).solve_series().build();
  run.in.caso = padded("trap", 90);
  run.in.titulo = padded("Ensaio 1", 90);
  run.in.original = padded("registro.txt", 50);
  run.in.w = 100;
  run.in.M = 0.1;
  run.in.expansao = 1;
  run.cert = certify(std::span<const double>(F), 0.01, 0.1);
  return run;
}

// One million samples of 17-digit noise with 17-digit times (w = 3000 Hz), a measured pressure
// and a reconstructed one over the whole record: the numbers take as many digits as they can,
// and the page still stays under 2 MB with the one sample far above the rest in its data.
TEST(HtmlReport, AMillionSamplesStayUnderTwoMegabytesWithTheirPeak) {
  const int n = 1000000;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> noise(100, 200);
  std::vector<double> F(static_cast<std::size_t>(n)), P(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < F.size(); ++k) {
    F[k] = noise(random) / 3;
    P[k] = noise(random) * 1e5 / 7;
  }
  const double peak = 987.65432109876543;
  F[654321] = peak;
  korvel::Run run = RunBuilder()
                        .record(1.0 / 3000, F)
                        .window(1, n)
                        .solve_series()
                        .series(&Samples::P0, P)
                        .build();
  run.pc.present = true;
  run.pc.Pm = run.s.P0;
  run.in.w = 3000;
  run.cert = certify(std::span<const double>(F), 1.0 / 3000, 1);
  const std::string page = html_report(run, {kDate, {}});
  EXPECT_LT(page.size(), 2000000u);
  EXPECT_NE(std::string::npos, page.find("," + shortest(peak) + ","));
  EXPECT_NE(std::string::npos, page.find("," + shortest(654321 / 3000.0) + ","));
}

TEST(HtmlReport, TheImportNotesAndTheUncertaintiesOnlyWhenGiven) {
  korvel::Run run = trapezoid_run();
  const std::string plain = html_report(run, {kDate, {}});
  for (const char* part : {"data-campo=\"origem\"", "data-campo=\"sha256\"",
                           "data-figura=\"ruido\"", "incerteza expandida", "Press\xC3\xA3o medida"})
    EXPECT_EQ(std::string::npos, plain.find(part)) << part;
  EXPECT_NE(std::string::npos, plain.find("<td>14/11/2023 22:13 UTC</td>"));

  run.notes.source_given = true;
  run.notes.source_name = "ensaio\xE7.csv";
  run.notes.source_size = 18465;
  run.notes.source_sha256 = std::string(64, 'a');
  run.unc_in.given = true;
  run.unc_in.ruido = 0.8125;
  run.unc_in.tara = -3.375;
  ExpandedUncertainty U;
  U.Itc = 1.234;
  U.Fmed5 = 0.0456;
  const std::string page = html_report(run, {kDate, U});
  EXPECT_NE(std::string::npos, page.find("<td>ensaio\xC3\xA7.csv (18465 bytes)</td>"));
  EXPECT_NE(std::string::npos, page.find("<code class=\"hash\">" + std::string(64, 'a')));
  EXPECT_NE(std::string::npos, page.find("<th>incerteza expandida (k = 2)</th>"));
  EXPECT_NE(std::string::npos, page.find("<td class=\"valor\">300</td><td class=\"incerteza\">"
                                         "\xC2\xB1 1.2</td>"));  // Itc = 300 N.s
  EXPECT_NE(std::string::npos, page.find("\xC2\xB1 0.046</td>"));
  EXPECT_NE(std::string::npos, page.find("<td class=\"valor\">0.8125</td>"));
  EXPECT_NE(std::string::npos, page.find("<td class=\"valor\">-3.375</td>"));
}

// A figure whose U is partial shows none: its cell says what is missing and what supplies it;
// a noise not known is said so, never 0.
TEST(HtmlReport, APartialUncertaintyShowsWhatIsMissing) {
  korvel::Run run = trapezoid_run();
  run.unc_in.given = true;
  run.unc_in.ruido = NAN;
  ExpandedUncertainty U;
  U.Fpico = 0.5;
  U.partial = {{"Itc", "escala (--incerteza-carga PCT ou --calibracao ARQ.cal)"}};
  const std::string page = html_report(run, {kDate, U});
  EXPECT_NE(
      std::string::npos,
      page.find("<td class=\"valor\">300</td><td class=\"incerteza parcial\">incompleta, falta "
                "escala (--incerteza-carga PCT ou --calibracao ARQ.cal)</td>"));
  EXPECT_NE(std::string::npos, page.find("\xC2\xB1 0.5</td>"));
  EXPECT_NE(std::string::npos, page.find("<td class=\"valor\">n\xC3\xA3o informada</td>"));
}

// Texts of the case file reach the page as text: no tag of theirs, no end of a script block.
TEST(HtmlReport, TextsOfTheCaseAreEscaped) {
  korvel::Run run = trapezoid_run();
  run.in.titulo = padded("<script>alert('x')</script> & \"Motor\" \xE9", 90);
  const std::string page = html_report(run, {kDate, {}});
  EXPECT_EQ(std::string::npos, page.find("<script>alert"));
  EXPECT_NE(std::string::npos,
            page.find("<h1>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Motor&quot; "
                      "\xC3\xA9</h1>"));
}

}  // namespace
}  // namespace korvel
