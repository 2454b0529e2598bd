// The command lines of taxa, calibra and campanha on the real binary: a fault is refused with
// one line on standard error naming it, exit status 2, nothing on standard output and nothing
// read or written.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

TEST(CommandLineEndToEnd, EachSubcommandRefusesAFaultWithStatus2) {
  struct Case {
    const char* args;
    const char* says;
  };
  // clang-format off
  const Case cases[] = {
      {"taxa", "ERRO: falta o argumento PASTA (korvel taxa --help explica)"},
      {"taxa a --saida", "ERRO: a opcao --saida pede um valor (korvel taxa --help explica)"},
      {"taxa a --sadia x", "ERRO: opcao desconhecida --sadia (korvel taxa --help explica)"},
      {"taxa a --saida x --saida y", "ERRO: a opcao --saida foi dada mais de uma vez (korvel taxa --help explica)"},
      {"calibra", "ERRO: falta o argumento PONTOS (korvel calibra --help explica)"},
      {"calibra p.csv --grau 4", "ERRO: valor invalido para --grau: \"4\" (korvel calibra --help explica)"},
      {"calibra p.csv --grau 0x2", "ERRO: valor invalido para --grau: \"0x2\" (korvel calibra --help explica)"},
      {"calibra p.csv q.csv", "ERRO: argumento a mais: \"q.csv\" (korvel calibra --help explica)"},
      {"campanha", "ERRO: falta o argumento LISTA (korvel campanha --help explica)"},
      {"campanha lista.txt --trabalhos 0", "ERRO: valor invalido para --trabalhos: \"0\" (korvel campanha --help explica)"},
      {"campanha lista.txt --trabalhos x", "ERRO: valor invalido para --trabalhos: \"x\" (korvel campanha --help explica)"},
      {"--trabalhos 0 a b", "ERRO: valor invalido para --trabalhos: \"0\" (korvel --help explica)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CaseFolder folder = CaseFolder::bare();
    folder.write("p.csv", "leitura;carga (N)\n1;1\n2;2\n3;3\n");
    folder.write("lista.txt", "a\nb\n");
    const std::vector<std::string> before = file_tree(folder.root());
    const RunResult r = run_korvel_in(folder.root(), c.args);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(std::string(c.says) + "\n", r.err);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(before, file_tree(folder.root()));
  }
}

}  // namespace

}  // namespace korvel
