#include "cli/strict_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "importer/import_command.h"

namespace korvel {
namespace {

// The command line as korvel defines it: its own options and folders, the campaign, the importer.
struct Line {
  CLI::App app{"", "korvel"};
  std::vector<std::string> folders;
  int timing = 0;
  CampaignLine campaign;
  ImportOptions import;
  Line() {
    app.add_flag("--timing", timing);
    app.add_option("PASTA", folders);
    define_campaign(app, campaign);
    define_import_command(app, import);
  }
};

TEST(StrictCommandLine, EveryFaultIsNamedOnOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string says;  // "" for a good command line
  };
  // clang-format off
  const Case cases[] = {
      {{"importar", "f.csv", "--massa", "1410"}, ""},
      {{"pasta1", "pasta2", "--trabalhos", "2"}, ""},
      {{"importar", "f.csv", "--masa", "1410"},
       "ERRO: opcao desconhecida --masa (quis dizer --massa?) (korvel importar --help explica)"},
      {{"importar", "f.csv", "--masa=1410"},
       "ERRO: opcao desconhecida --masa (quis dizer --massa?) (korvel importar --help explica)"},
      {{"importar", "a.csv", "b.csv"}, "ERRO: argumento a mais: \"b.csv\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--massa"}, "ERRO: a opcao --massa pede um valor (korvel importar --help explica)"},
      {{"importar", "f.csv", "--massa", "abc"},
       "ERRO: valor invalido para --massa: \"abc\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--frequencia", "0"},
       "ERRO: valor invalido para --frequencia: \"0\" (korvel importar --help explica)"},
      {{"importar"}, "ERRO: falta o argumento ARQUIVO (korvel importar --help explica)"},
      {{"importar", "f.csv", "--trabalhos", "2"},  // an option of the main command only
       "ERRO: opcao desconhecida --trabalhos (korvel importar --help explica)"},
      {{"importar", "f.csv", "--freq", "100"},
       "ERRO: opcao desconhecida --freq (quis dizer --frequencia?) (korvel importar --help explica)"},
      {{"--timimg"}, "ERRO: opcao desconhecida --timimg (quis dizer --timing?) (korvel --help explica)"},
      {{"--zzz", "pasta"}, "ERRO: opcao desconhecida --zzz (korvel --help explica)"},
      {{"pasta", "--trabalhos"}, "ERRO: a opcao --trabalhos pede um valor (korvel --help explica)"},
      {{"campanha"}, "ERRO: falta o argumento LISTA (korvel campanha --help explica)"},
      {{"campanha", "lista", "--trabalho", "2"},
       "ERRO: opcao desconhecida --trabalho (quis dizer --trabalhos?) (korvel campanha --help explica)"},
      {{"importar", "f.csv", "--massa", std::string("1\0\n2", 4)},
       "ERRO: valor invalido para --massa: \"1\\x00\\x0A2\" (korvel importar --help explica)"},
      {{"importar", "f.csv", std::string(200, 'x')},
       "ERRO: argumento a mais: \"" + std::string(60, 'x') + "...\" (korvel importar --help explica)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string all;
    for (const std::string& a : c.args) all += a + " ";
    SCOPED_TRACE(all);
    Line line;
    EXPECT_EQ(c.says, command_line_refusal(line.app, c.args));
  }
}

TEST(StrictCommandLine, TheNearestOptionOnlyWhenItIsClear) {
  const std::vector<std::string> valid = {"--massa",        "--garganta",   "--saida", "--sem-tara",
                                          "--sem-graficos", "--frequencia", "--fator", "-h"};
  struct Case {
    const char* given;
    const char* meant;
  };
  // clang-format off
  const Case cases[] = {
      {"--masa", "--massa"},            // a letter dropped
      {"--mssaa", ""},                  // two edits in a short name
      {"--garganat", "--garganta"},     // two edits in a long name
      {"--frequencai", "--frequencia"},
      {"--sem-tar", "--sem-tara"},
      {"--sem", ""},                    // begins two
      {"--sem-g", "--sem-graficos"},    // begins one
      {"--fato", "--fator"},
      {"-x", ""},                       // too short to guess
      {"--peso", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(c.meant, nearest_option(c.given, valid));
  }
}

}  // namespace
}  // namespace korvel
