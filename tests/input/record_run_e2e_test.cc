// Runs of the real binary that end while the load-cell record is counted or read, or right
// after: exit status, console, standard error and what the run log keeps.

#include <gtest/gtest.h>

#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

// clang-format off
const std::string kLogStart =
    "#\r\n#  Sa\xED" "da do programa KORVEL, vers\xE3" "o de 11 Nov 2015\r\n#\r\n"
    "#  Caso   = teste\r\n#\r\n#  T\xED" "tulo = Ensaio\r\n#\r\n"
    " Leu os dados principais\r\n";
// clang-format on

TEST(RecordRun, MissingRecordIsNotCreated) {
  // The run must stop before it counts anything: status 1, the path on standard error and an empty
  // console. The record may only be opened for reading, since an open that creates the file would
  // leave an empty entrada/nao_existe.txt behind.
  CaseFolder folder;
  CaseInputs c;
  c.original = "nao_existe.txt";
  folder.write_inputs(c);
  const RunResult o = run_korvel_in(folder.root());
  EXPECT_EQ(1, o.status);
  EXPECT_NE(std::string::npos, o.err.find("./entrada/nao_existe.txt")) << o.err;
  EXPECT_EQ("", o.out);
  EXPECT_FALSE(folder.exists("entrada/nao_existe.txt"));
  // The log is compared whole, so it has to end at the line about the main data; the line count
  // that log_after_reading expects next must not have been written.
  EXPECT_EQ(kLogStart, folder.read("resultados/teste_saida_H.txt"));
  EXPECT_FALSE(folder.exists("resultados/teste_saida_C.txt"));
}

TEST(RecordRun, LineLimitStops) {
  CaseFolder folder;
  CaseInputs c;
  // The record below has exactly five lines, so the limit counts as reached at equality and not
  // only when it is passed.
  c.nmax = "5";
  folder.write_inputs(c);
  folder.write("entrada/registro.txt", "0 1\n0 2\n0 3\n0 4\n0 5\n");
  const RunResult o = run_korvel_in(folder.root());
  EXPECT_EQ(1, o.status);
  const std::string messages =
      " ERRO\r\n"
      " Numero maximo de linhas atingido\r\n"
      " Sugestao: aumento o numero maximo de pontos para a curva de empuxo\r\n";
  // A find result of 0 means the console begins with these messages; text after them is accepted.
  EXPECT_EQ(0u, o.out.find(messages)) << o.out;
  EXPECT_EQ(kLogStart, folder.read("resultados/teste_saida_H.txt"));
  EXPECT_FALSE(folder.exists("resultados/teste_saida_C.txt"));
}

// The run log of a run that read the given rows of the listing.
std::string log_after_reading(const std::string& count, const std::string& rows) {
  // clang-format off
  return kLogStart + " Numero de linhas:            " + count + "\r\n" +
         " Vai alocar mem\xF3" "ria para os vetores\r\n"
         " vai come\xE7" "ar o c\xE1" "lculo de tq, fm, dt, Ag e Ae\r\n"
         " Vai iniciar a leitura de t e F do arquivo original da c\xE9" "lula de carga\r\n"
         "  ponto    t (s)      F (N)\r\n" +
         rows + " Terminou a leitura de t e F do arquivo original da c\xE9" "lula de carga\r\n";
  // clang-format on
}

TEST(RecordRun, UnusableWindowIsRejectedAfterTheReading) {
  struct Case {
    const char* what;
    CaseInputs inputs;
    const char* says;
    std::string log;
  };
  // Each case spoils one input. The expected rows show that the times come from the sample's
  // position and w, not from the record, whose first column is 0 on both lines: the second sample
  // is at 0.01 s, and w = 0 turns the two times into NaN and Infinity.
  CaseInputs negative_ti;
  negative_ti.ti = "-0.5";
  CaseInputs zero_w;
  zero_w.w = "0";
  // A limit of -1 does not give the console message of a reached maximum: the log shows a count of
  // 0 and an empty listing, although the record has two lines, and the fault follows.
  CaseInputs negative_nmax;
  negative_nmax.nmax = "-1";
  // clang-format off
  const Case cases[] = {
      {"negative ti", negative_ti, "ERRO: ti = -0.5 s em ./entrada/caso.txt",
       log_after_reading("2", "    1      0.0000000  1.0000000E+00\r\n"
                              "    2      0.0100000  2.0000000E+00\r\n")},
      {"zero frequency", zero_w, "ERRO: w = 0 em ./entrada/caso.txt",
       log_after_reading("2", "    1            NaN  1.0000000E+00\r\n"
                              "    2       Infinity  2.0000000E+00\r\n")},  // 0 inf, 1 inf
      {"negative nmax", negative_nmax, "ERRO: nmax = -1 em ./entrada/caso.txt",
       log_after_reading("0", "")},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder folder;
    folder.write_inputs(c.inputs);
    folder.write("entrada/registro.txt", "0 1\n0 2\n");
    const RunResult o = run_korvel_in(folder.root());
    EXPECT_EQ(1, o.status);
    EXPECT_EQ(0u, o.err.find(c.says)) << o.err;
    // The first line end must also be the last character, so a second line of error text fails
    // here.
    EXPECT_EQ(o.err.size() - 1, o.err.find('\n')) << o.err;  // one line
    EXPECT_EQ("", o.out);
    EXPECT_EQ(c.log, folder.read("resultados/teste_saida_H.txt"));
    EXPECT_FALSE(folder.exists("resultados/teste_saida_C.txt"));
  }
}

TEST(RecordRun, BlankLineIsNamed) {
  CaseFolder folder;
  folder.write_inputs({});
  folder.write("entrada/registro.txt", "0 1\n\n0 2\n");
  const RunResult o = run_korvel_in(folder.root());
  EXPECT_EQ(1, o.status);
  EXPECT_NE(std::string::npos, o.err.find("./entrada/registro.txt")) << o.err;
  // The blank after the number belongs to the search: without it, "a linha 20" would match too.
  EXPECT_NE(std::string::npos, o.err.find("a linha 2 ")) << o.err;
  EXPECT_FALSE(folder.exists("resultados/teste_saida_C.txt"));
}

}  // namespace

}  // namespace korvel
