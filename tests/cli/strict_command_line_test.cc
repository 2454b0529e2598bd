/*
 * Gives lists of arguments to command_line_refusal, together with a CLI11 app that carries the
 * main command and its subcommands, and compares the answer with the exact line expected for the
 * user. An empty answer means that the command line is good. Each list meets a newly built app, so
 * nothing set by one reaches the next. A second test calls nearest_option on a plain list of
 * names, with no app, to pin down when a misspelt option earns a suggestion and when it gets none.
 * The tests create no files: the names of files and folders in the lists are just words.
 */
#include "cli/strict_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "burnrate/burn_rate_command.h"
#include "calibration/calibrate_command.h"
#include "campaign/campaign.h"
#include "importer/import_command.h"

namespace korvel {
namespace {

// The command line as korvel defines it: its own options and folders, the campaign, the
// importer, the calibration and the burn-rate law.
struct Line {
  // The options registered in the constructor are bound by reference to the fields below, so a
  // Line has to stay where it was built and outlive each use of app. No test reads those fields
  // back; they are there because an option needs somewhere to put its value. The expected messages
  // end with this name, followed by the subcommand when one was given.
  CLI::App app{"", "korvel"};
  // Being a vector, it lets the positional take several values, which is why "pasta1 pasta2" is a
  // good line. The importer takes a single file, so there a second word is refused as "argumento a
  // mais".
  std::vector<std::string> folders;
  int timing = 0;
  std::string plotter;
  CampaignLine campaign;
  ImportOptions import;
  CalibrateOptions calibrate;
  BurnRateLine taxa;
  Line() {
    // A flag takes no value, so a word after it is read on its own; bound to an int, it counts how
    // often it was given.
    app.add_flag("--timing", timing);
    app.add_option("--gnuplot", plotter);
    // This positional shares its place with the names of the subcommands. A first word such as
    // "importar" has to select the subcommand and not be read as a folder, or the rows that expect
    // a missing ARQUIVO or LISTA would pass as good lines.
    app.add_option("PASTA", folders);
    // All the subcommands are put on one app because the rows also check which command owns an
    // option. For instance, --trabalhos is good after two folders on the main command and is what
    // --trabalho suggests under campanha, yet under importar it is unknown, with no hint that it
    // exists elsewhere. None of the three options defined above is --trabalhos, so it has to come
    // from one of these calls.
    define_campaign(app, campaign);
    define_import_command(app, import);
    define_calibrate_command(app, calibrate);
    define_burn_rate_command(app, taxa);
  }
};

TEST(StrictCommandLine, EveryFaultIsNamedOnOneLine) {
  // To cover a new option, add a good row beside the refused ones: a table of refusals alone would
  // still pass if the option were refused whatever its value. Values close to a limit tell more
  // than wild ones, as with --incerteza-carga, where 100 is good and 1e308 is not.
  struct Case {
    // One element per argument, already split as a shell would do it, so "Ana Souza" is a single
    // value with a blank inside. They are std::string and not plain C strings because one row
    // passes four bytes with a NUL in the middle, built with an explicit length of 4; a C string
    // would end after the "1" and the row would test a good mass of 1.
    std::vector<std::string> args;
    // The whole message without a line end, hint included. What the user typed is quoted in a form
    // that keeps it to one short line: the NUL and the line feed of "1\0\n2" come back as \x00 and
    // \x0A, and an argument of 200 letters is cut to its first 60 followed by three dots. Where
    // several grain options are missing they are listed in one fixed order, whatever was given, so
    // changing that order breaks these rows.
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
      // Options that do not hold together, told before anything is read.
      {{"importar", "f.csv", "--calibracao", "c.cal", "--fator", "0.5"},
       "ERRO: --calibracao e --fator nao vao juntas: a calibracao ja converte as leituras em N (korvel importar --help explica)"},
      {{"importar", "f.csv", "--calibracao", "c.cal", "--unidade-empuxo", "kgf"},
       "ERRO: --calibracao e --unidade-empuxo nao vao juntas: a calibracao ja converte as leituras em N (korvel importar --help explica)"},
      {{"importar", "f.csv", "--calibracao", "c.cal", "--inverter"},
       "ERRO: --calibracao e --inverter nao vao juntas: a calibracao ja da o sinal da forca (korvel importar --help explica)"},
      {{"importar", "f.csv", "--calibracao", "c.cal", "--incerteza-carga", "0.5"},
       "ERRO: --calibracao e --incerteza-carga nao vao juntas: com a calibracao a incerteza da escala vem do arquivo .cal (korvel importar --help explica)"},
      {{"importar", "f.csv", "--calibracao", "c.cal", "--incerteza-relogio", "50", "--incerteza-massa", "2"}, ""},
      {{"importar", "f.csv", "--incerteza-carga", "0.5"}, ""},
      {{"importar", "f.csv", "--calibracao", "c.cal", "--fator", "0.5", "--masa", "1"},  // the unknown first
       "ERRO: opcao desconhecida --masa (quis dizer --massa?) (korvel importar --help explica)"},
      {{"importar", "f.csv", "--incerteza-massa", "-1"},
       "ERRO: valor invalido para --incerteza-massa: \"-1\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--incerteza-relogio", "nan"},
       "ERRO: valor invalido para --incerteza-relogio: \"nan\" (korvel importar --help explica)"},
      // A value no motor or measurement has, or one not written in decimal, is refused where
      // it enters.
      {{"importar", "f.csv", "--massa", "-5"},
       "ERRO: valor invalido para --massa: \"-5\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--massa", "0"},
       "ERRO: valor invalido para --massa: \"0\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--massa", "nan"},
       "ERRO: valor invalido para --massa: \"nan\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--massa", "1e308"},
       "ERRO: valor invalido para --massa: \"1e308\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--massa", "860", "--garganta", "0.01", "--saida", "0.02"}, ""},
      {{"importar", "f.csv", "--garganta", "nan"},
       "ERRO: valor invalido para --garganta: \"nan\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--garganta", "-0.01"},
       "ERRO: valor invalido para --garganta: \"-0.01\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--garganta", "0"},
       "ERRO: valor invalido para --garganta: \"0\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--saida", "0"},
       "ERRO: valor invalido para --saida: \"0\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--garganta", "0.01", "--saida", "0.005"},
       "ERRO: --saida 0.005 m e menor que --garganta 0.01 m: a saida da tubeira nao pode ser mais estreita que a garganta (korvel importar --help explica)"},
      {{"importar", "f.csv", "--incerteza-relogio", "1e200"},
       "ERRO: valor invalido para --incerteza-relogio: \"1e200\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--incerteza-carga", "1e308"},
       "ERRO: valor invalido para --incerteza-carga: \"1e308\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--incerteza-carga", "0x10"},
       "ERRO: valor invalido para --incerteza-carga: \"0x10\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--incerteza-massa", "1e300"},
       "ERRO: valor invalido para --incerteza-massa: \"1e300\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--incerteza-relogio", "1e6", "--incerteza-carga", "100"}, ""},
      {{"importar", "f.csv", "--frequencia", "0x10"},
       "ERRO: valor invalido para --frequencia: \"0x10\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--fator", "inf"},
       "ERRO: valor invalido para --fator: \"inf\" (korvel importar --help explica)"},
      {{"calibra", "p.csv", "--grau", "0x2"},
       "ERRO: valor invalido para --grau: \"0x2\" (korvel calibra --help explica)"},
      {{"importar", "f.csv", "--pasta", ""},
       "ERRO: --pasta \"\": o nome da pasta do ensaio esta vazio (korvel importar --help explica)"},
      {{"importar", "f.csv", "--massa", "1", "--massa", "2"},
       "ERRO: a opcao --massa foi dada mais de uma vez (korvel importar --help explica)"},
      {{"importar", "f.csv", "--pasta", "a", "--pasta", "b"},
       "ERRO: a opcao --pasta foi dada mais de uma vez (korvel importar --help explica)"},
      // The grain: its five options together, each value a grain's.
      {{"importar", "f.csv", "--graos", "2", "--diametro-grao", "0.044", "--nucleo", "0.016",
        "--comprimento-grao", "0.07", "--densidade", "1800", "--inibidas", "1"}, ""},
      {{"importar", "f.csv", "--graos", "2", "--diametro-grao", "0.044"},
       "ERRO: o grao pede --graos, --diametro-grao, --nucleo, --comprimento-grao e --densidade juntas: faltam --nucleo, --comprimento-grao, --densidade (korvel importar --help explica)"},
      {{"importar", "f.csv", "--graos", "2", "--diametro-grao", "0.044", "--nucleo", "0.016",
        "--comprimento-grao", "0.07"},
       "ERRO: o grao pede --graos, --diametro-grao, --nucleo, --comprimento-grao e --densidade juntas: falta --densidade (korvel importar --help explica)"},
      {{"importar", "f.csv", "--inibidas", "1"},
       "ERRO: o grao pede --graos, --diametro-grao, --nucleo, --comprimento-grao e --densidade juntas: faltam --graos, --diametro-grao, --nucleo, --comprimento-grao, --densidade (korvel importar --help explica)"},
      {{"importar", "f.csv", "--graos", "0", "--diametro-grao", "0.044", "--nucleo", "0.016",
        "--comprimento-grao", "0.07", "--densidade", "1800"},
       "ERRO: valor invalido para --graos: N = 0: o grao precisa de ao menos um segmento (korvel importar --help explica)"},
      {{"importar", "f.csv", "--graos", "2", "--diametro-grao", "0.044", "--nucleo", "0.05",
        "--comprimento-grao", "0.07", "--densidade", "1800"},
       "ERRO: valor invalido para --nucleo: o nucleo d0 = 0.05 m deve ser positivo e menor que o diametro D = 0.044 m: nao e um grao BATES (korvel importar --help explica)"},
      {{"importar", "f.csv", "--graos", "2", "--diametro-grao", "0.044", "--nucleo", "0.016",
        "--comprimento-grao", "0.07", "--densidade", "1800", "--inibidas", "3"},
       "ERRO: valor invalido para --inibidas: E = 3: as faces inibidas por segmento sao 0, 1 ou 2 (korvel importar --help explica)"},
      {{"importar", "f.csv", "--graos", "2", "--diametro-grao", "inf", "--nucleo", "0.016",
        "--comprimento-grao", "0.07", "--densidade", "1800"},
       "ERRO: valor invalido para --diametro-grao: \"inf\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--graos", "1", "--diametro-grao", "1e200", "--nucleo", "0.016",
        "--comprimento-grao", "0.07", "--densidade", "1800"},
       "ERRO: a massa da geometria do grao nao cabe num numero (--diametro-grao, --comprimento-grao, --densidade) (korvel importar --help explica)"},
      // Segments that differ: one --segmento D,d0,L0[,E] each, with --densidade alone beside them.
      {{"importar", "f.csv", "--segmento", "0.1143,0.0464,0.201", "--segmento", "0.1145,0.0606,0.204,1",
        "--densidade", "1656"}, ""},
      {{"importar", "f.csv", "--segmento", "0.1143,0.0464,0.201"},
       "ERRO: o grao de --segmento pede --densidade (korvel importar --help explica)"},
      {{"importar", "f.csv", "--segmento", "0.1143,0.0464", "--densidade", "1656"},
       "ERRO: valor invalido para --segmento: 0.1143,0.0464: sao D,d0,L0 ou D,d0,L0,E (metros; E as faces inibidas, 0, 1 ou 2) (korvel importar --help explica)"},
      {{"importar", "f.csv", "--segmento", "0.1143,0.0464,0.201,x", "--densidade", "1656"},
       "ERRO: valor invalido para --segmento: 0.1143,0.0464,0.201,x: sao D,d0,L0 ou D,d0,L0,E (metros; E as faces inibidas, 0, 1 ou 2) (korvel importar --help explica)"},
      {{"importar", "f.csv", "--segmento", "0.1,0.05,0.2", "--segmento", "0.1,0.12,0.2", "--densidade", "1656"},
       "ERRO: valor invalido para --segmento 0.1,0.12,0.2 (segmento 2): o nucleo d0 = 0.12 m deve ser positivo e menor que o diametro D = 0.1 m: nao e um grao BATES (korvel importar --help explica)"},
      {{"importar", "f.csv", "--segmento", "0.1,0.05,0.2,3", "--densidade", "1656"},
       "ERRO: valor invalido para --segmento 0.1,0.05,0.2,3 (segmento 1): E = 3: as faces inibidas por segmento sao 0, 1 ou 2 (korvel importar --help explica)"},
      {{"importar", "f.csv", "--segmento", "0.1,0.05,0.2", "--nucleo", "0.02", "--densidade", "1656"},
       "ERRO: --segmento e --nucleo nao vao juntas: com --segmento cada segmento tem a sua linha (D,d0,L0[,E]) (korvel importar --help explica)"},
      {{"importar", "f.csv", "--segmento", "0.1,0.05,nan", "--densidade", "1656"},
       "ERRO: valor invalido para --segmento: 0.1,0.05,nan: sao D,d0,L0 ou D,d0,L0,E (metros; E as faces inibidas, 0, 1 ou 2) (korvel importar --help explica)"},
      // What a test cannot measure, for the motor file: each value in its range, words without
      // blanks.
      {{"importar", "f.csv", "--pressao-local", "80", "--altitude", "850", "--operador",
        "Ana Souza", "--estojo", "C29", "--tipo-motor", "reloadable", "--massa-final", "41"}, ""},
      {{"importar", "f.csv", "--altitude", "12000"},
       "ERRO: valor invalido para --altitude: \"12000\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--pressao-local", "nan"},
       "ERRO: valor invalido para --pressao-local: \"nan\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--pressao-local", "0"},
       "ERRO: valor invalido para --pressao-local: \"0\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--tipo-motor", "descartavel"},
       "ERRO: valor invalido para --tipo-motor: \"descartavel\" (korvel importar --help explica)"},
      {{"importar", "f.csv", "--estojo", "C 29"},
       "ERRO: valor invalido para --estojo: uma palavra sem brancos, virgulas, barras ou aspas, que nao comece por ; (korvel importar --help explica)"},
      {{"importar", "f.csv", "--data-ensaio", "14/05/2026"},
       "ERRO: valor invalido para --data-ensaio: uma palavra sem brancos, virgulas, barras ou aspas, que nao comece por ; (korvel importar --help explica)"},
      {{"importar", "f.csv", "--operador", "a\nb"},
       "ERRO: valor invalido para --operador: um texto de uma linha (korvel importar --help explica)"},
      // Sizes in millimetres where metres are asked; a count of segments no motor has.
      {{"importar", "f.csv", "--graos", "2", "--diametro-grao", "75", "--nucleo", "0.025",
        "--comprimento-grao", "0.1", "--densidade", "1800"},
       "ERRO: valor invalido para --diametro-grao: o diametro externo D = 75 m passa de 10 m: os tamanhos do grao sao em metros, nao em milimetros (korvel importar --help explica)"},
      {{"importar", "f.csv", "--graos", "2", "--diametro-grao", "0.075", "--nucleo", "0.025",
        "--comprimento-grao", "100", "--densidade", "1800"},
       "ERRO: valor invalido para --comprimento-grao: o comprimento L0 = 100 m passa de 10 m: os tamanhos do grao sao em metros, nao em milimetros (korvel importar --help explica)"},
      {{"importar", "f.csv", "--graos", "1000000000", "--diametro-grao", "0.075", "--nucleo",
        "0.025", "--comprimento-grao", "0.1", "--densidade", "1800"},
       "ERRO: valor invalido para --graos: N = 1000000000: mais de 1000 segmentos (korvel importar --help explica)"},
      // The options of korvel itself go before a subcommand; after it they are unknown to it, and
      // never taken for a folder.
      {{"--gnuplot", "./g", "taxa", "a", "b"}, ""},
      {{"taxa", "a", "--gnuplot", "./g"},
       "ERRO: opcao desconhecida --gnuplot (korvel taxa --help explica)"},
      {{"calibra", "p.csv", "--gnuplot", "./g"},
       "ERRO: opcao desconhecida --gnuplot (korvel calibra --help explica)"},
      {{"importar", "f.csv", "--gnuplot", "./g"},
       "ERRO: opcao desconhecida --gnuplot (korvel importar --help explica)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The arguments joined by blanks name the failing row in the report. They are not quoted
    // there, so a value with a blank inside looks like two and an empty one shows as a double
    // blank.
    std::string all;
    for (const std::string& a : c.args) all += a + " ";
    SCOPED_TRACE(all);
    // Built anew for each row, so that neither the app nor the fields bound to it keep anything
    // from the row before, and the rows can be reordered or removed freely.
    Line line;
    // One comparison serves good and bad rows alike, since a good line must give an empty text.
    // Equality also catches a stray line end or a second complaint, which a search for a part of
    // the message would let through. The line end seen on standard error in the end-to-end test is
    // not part of this text.
    EXPECT_EQ(c.says, command_line_refusal(line.app, c.args));
  }
}

// Two separate ways lead to a suggestion. One is a small number of edits, more of them allowed in
// a longer name: "--garganat" is two letters away from --garganta and is matched, while "--mssaa",
// two edits from --massa, is not. The other is being the start of exactly one name, however much
// is missing: "--sem-g" lacks seven letters of --sem-graficos and still finds it. A start shared
// by two names gives nothing, because either could be meant.
TEST(StrictCommandLine, TheNearestOptionOnlyWhenItIsClear) {
  // The answers below depend on this list as a whole. --sem-tara and --sem-graficos are both
  // needed for "--sem" to be ambiguous; without one of them it would begin a single name. The
  // short -h is there for "-x", which is one letter away from it and must still get no suggestion,
  // since at that length nearly anything is one edit from anything else.
  const std::vector<std::string> valid = {"--massa",        "--garganta",   "--saida", "--sem-tara",
                                          "--sem-graficos", "--frequencia", "--fator", "-h"};
  struct Case {
    const char* given;
    // The full name with its dashes, as it stands in the list, or "" when no suggestion is to be
    // made.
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
    // The list is passed whole for each row, so a row also checks that no other name in it comes
    // as near as the one expected.
    EXPECT_EQ(c.meant, nearest_option(c.given, valid));
  }
}

}  // namespace
}  // namespace korvel
