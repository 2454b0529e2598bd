#include "run/finished_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvel {

namespace {

// A K motor: 1281.26 N.s in all, 360.4 N on average between the 5 % crossings.
korvel::Run certified_run() {
  korvel::Run run;
  Certification& c = run.cert;
  c.burn = true;
  c.classe = "K   ";
  c.It_total = 1281.26;
  c.Favg = 360.4;
  c.Fpk = 420.517;
  c.tb = 3.04849;
  return run;
}

TEST(FinishedLine, FiguresToFiveDigitsAndTheReportsFolder) {
  const std::string figures =
      "Motor 1281K360: impulso total 1281.3 N.s, empuxo maximo 420.52 N, tempo de queima "
      "3.0485 s; relatorios em ";
  const struct {
    const char* folder;
    const char* shown;
  } cases[] = {{"", "resultados/"},
               {"examples/demo", "examples/demo/resultados/"},
               {"casos/placa/", "casos/placa/resultados/"},
               {"/tmp/ensaio \xC3\xA7", "/tmp/ensaio \xC3\xA7/resultados/"},  // as typed
               {"a\nb\x1B[2J", "a?b?[2J/resultados/"}};  // still one line, no terminal codes
  for (const auto& k : cases) {
    SCOPED_TRACE(k.folder);
    EXPECT_EQ(figures + k.shown, finished_line(certified_run(), k.folder));
  }
}

// With a budget, the expanded uncertainty to two digits and the class of Itc - U to Itc + U.
TEST(FinishedLine, TheImpulseWithItsUncertainty) {
  const struct {
    double U;
    const char* classe;
    const char* shown;
  } cases[] = {{4.16688, "K", "1281.3 +- 4.2 N.s (k = 2, classe K)"},
               {0.041896, "J/K", "1281.3 +- 0.042 N.s (k = 2, classe J/K)"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.classe);
    korvel::Run run = certified_run();
    run.unc.present = true;
    run.unc.Itc.U = k.U;
    run.unc.classe = k.classe;
    EXPECT_EQ(std::string("Motor 1281K360: impulso total ") + k.shown +
                  ", empuxo maximo 420.52 N, tempo de queima 3.0485 s; relatorios em resultados/",
              finished_line(run, ""));
  }
}

// While a source that moves the impulse is not known, its U is partial: no "+-", the sources
// missing and what supplies each instead.
TEST(FinishedLine, APartialUncertaintyIsNoUncertainty) {
  const struct {
    std::vector<std::string> missing;
    const char* shown;
  } cases[] = {
      {{"escala"},
       "1281.3 N.s (U incompleta, falta escala (--incerteza-carga PCT ou --calibracao "
       "ARQ.cal))"},
      {{"ruido", "zero"},
       "1281.3 N.s (U incompleta, faltam ruido (uma linha de base quieta no "
       "registro), zero (uma linha de base quieta no registro))"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.shown);
    korvel::Run run = certified_run();
    run.unc.present = true;
    run.unc.Itc.U = 0.5;
    run.unc.Itc.missing = k.missing;
    run.unc.classe = "-";
    EXPECT_EQ(std::string("Motor 1281K360: impulso total ") + k.shown +
                  ", empuxo maximo 420.52 N, tempo de queima 3.0485 s; relatorios em resultados/",
              finished_line(run, ""));
  }
}

// A record without a burn: no class, no designation, the figures NaN but the peak.
TEST(FinishedLine, NoBurn) {
  korvel::Run run;
  Certification& c = run.cert;
  c.classe = "-   ";
  c.It_total = c.Favg = c.tb = std::nan("");
  c.Fpk = 0;
  EXPECT_EQ(
      "Motor -: impulso total NaN N.s, empuxo maximo 0 N, tempo de queima NaN s; relatorios em "
      "resultados/",
      finished_line(run, ""));
}

}  // namespace

}  // namespace korvel
