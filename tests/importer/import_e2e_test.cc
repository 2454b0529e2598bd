#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The number after the last '=' of the first record that holds label.
double value_after(const std::string& text, const std::string& label) {
  for (const std::string& r : records(text)) {
    if (r.find(label) == std::string::npos) continue;
    return std::stod(r.substr(r.rfind('=') + 1));
  }
  ADD_FAILURE() << "no " << label;
  return NAN;
}

// A stand file as a stand writes it: a 20 N offset and a drift of 2 N/s on the load cell, a clock
// in ms with 1 % jitter, the force in kgf. The true curve is a trapezoid of 300 N: rise
// 1.00-1.05 s, plateau to 2.05 s, fall to 2.15 s; its impulse is 300 (0.025 + 1 + 0.05) N.s.
std::string synthetic_stand_file() {
  std::string text = "Tempo (ms);Empuxo (kgf)\n";
  char line[80];
  for (int i = 0; i <= 3500; ++i) {
    const double jitter = 0.01 * std::sin(i * 12.9898);  // ms, 1 % of the step
    const double t = (i + jitter) / 1000;                // s
    double F = 0;
    if (t > 1.0 && t < 1.05)
      F = 300 * (t - 1.0) / 0.05;
    else if (t >= 1.05 && t <= 2.05)
      F = 300;
    else if (t > 2.05 && t < 2.15)
      F = 300 * (2.15 - t) / 0.1;
    const double noise = 0.3 * std::sin(i * 78.233);
    const double measured = (F + 20 + 2.0 * t + noise) / 9.80665;
    std::snprintf(line, sizeof line, "%.4f;%.9g\n", 1000 * t, measured);
    text += line;
  }
  return text;
}

TEST(ImportRun, OffsetDriftJitterMsAndKgfGiveTheKnownImpulse) {
  CaseFolder folder = CaseFolder::bare();
  folder.write("bancada.csv", synthetic_stand_file());
  const RunResult import = run_korvel_in(
      folder.root(), "importar bancada.csv --deriva --massa 200 --garganta 0.008 --sem-graficos");
  ASSERT_EQ(0, import.status) << import.err;
  const std::string report = folder.read("entrada/bancada_importacao.txt");
  EXPECT_NE(std::string::npos, report.find("deriva removida")) << report;
  const RunResult run = run_korvel_in(folder.root());
  ASSERT_EQ(0, run.status) << run.err;
  const double Itc =
      value_after(folder.read("resultados/bancada_certificacao.txt"), "Itc   = impulso total");
  EXPECT_NEAR(322.5, Itc, 0.001 * 322.5);
}

// The pressure column adds its report and one log message; every other file keeps its bytes.
TEST(ImportRun, APressureColumnChangesNothingOfTheOtherFiles) {
  std::string two, three;
  for (int i = 0; i < 400; ++i) {
    const double t = i / 100.0;
    const double F = (i >= 100 && i < 300) ? 200.0 + i % 7 : 0.0;
    char line[96];
    std::snprintf(line, sizeof line, "%.2f %.17g", t, F);
    two += std::string(line) + "\r\n";
    three += std::string(line) + " " + std::to_string(101325 + 20 * F) + "\r\n";
  }
  std::vector<std::string> outputs[2];
  std::string logs[2];
  int k = 0;
  for (const std::string* record : {&two, &three}) {
    CaseFolder folder;
    CaseInputs in;
    in.automatico = "1";
    in.tf = "3.0";
    in.nmax = "1000";
    folder.write_inputs(in);
    folder.write("entrada/registro.txt", *record);
    const RunResult r = run_korvel_in(folder.root());
    ASSERT_EQ(0, r.status) << r.err;
    for (const std::string& name : file_tree(folder.at("resultados"))) {
      if (name == "teste_saida_H.txt") {
        logs[k] = folder.read("resultados/" + name);
      } else if (name != "teste_pressao.txt" && name != "teste_relatorio.html" &&
                 !name.starts_with("submissao/")) {  // its manifest names the record's bytes
        // the HTML report shows the pressure too
        outputs[k].push_back(name + "\n" + folder.read("resultados/" + name));
      }
    }
    ++k;
  }
  EXPECT_FALSE(outputs[0].empty());
  EXPECT_EQ(outputs[0], outputs[1]);
  // clang-format off
  const std::string message = " vai come\xE7" "ar a escrita da sa\xED" "da de press\xE3" "o medida\r\n";
  // clang-format on
  const std::size_t at = logs[1].find(message);
  ASSERT_NE(std::string::npos, at);
  EXPECT_EQ(logs[0], logs[1].substr(0, at) + logs[1].substr(at + message.size()));
}

TEST(ImportCommand, WritesTheCaseFolderAndAsksForWhatTheDataCannotGive) {
  CaseFolder folder = CaseFolder::bare();
  std::string text = "time_ms,thrust_kg\n";
  for (int i = 0; i < 300; ++i)
    text += std::to_string(i) + "," + ((i >= 100 && i < 200) ? "10" : "0") + "\n";
  folder.write("curta.csv", text);
  const RunResult import = run_korvel_in(folder.root(), "importar curta.csv --sem-graficos");
  ASSERT_EQ(0, import.status) << import.err;
  EXPECT_NE(std::string::npos, import.out.find("falta preencher: M")) << import.out;
  for (const char* name :
       {"entrada/curta.txt", "entrada/curta_importacao.txt", "entrada/curta_caso.txt",
        "entrada/param.txt", "entrada/korvel_dados_geral.txt", "resultados", "gnu"})
    EXPECT_TRUE(folder.exists(name)) << name;
  const std::vector<std::string> record = records(folder.read("entrada/curta.txt"));
  ASSERT_EQ(300u, record.size());
  // 10 kg of a scale-calibrated cell at t = 150 ms, written to read back to the same double.
  ASSERT_EQ(0u, record[150].rfind("0.15 ", 0));
  EXPECT_EQ(10 * 9.80665, std::stod(record[150].substr(5)));
  const std::vector<std::string> caso = records(folder.read("entrada/curta_caso.txt"));
  EXPECT_EQ("1000", caso[5].substr(0, 4));
  const RunResult stop = run_korvel_in(folder.root());
  EXPECT_EQ(1, stop.status);
  EXPECT_NE(std::string::npos, stop.err.find("curta_caso.txt, linha 5")) << stop.err;
  // The same again with what was missing: the run completes.
  const RunResult again = run_korvel_in(
      folder.root(), "importar curta.csv --massa 10 --garganta 0.004 --substituir --sem-graficos");
  ASSERT_EQ(0, again.status) << again.err;
  const RunResult run = run_korvel_in(folder.root());
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_TRUE(folder.exists("resultados/curta_saida_A.txt"));
}

// A thrust file at 100 Hz and a pressure file at 50 Hz, P = (1 + t) bar: the record's third
// column is the pressure interpolated at the record's times, in Pa.
TEST(ImportCommand, PressureOfASecondFileOnTheRecordsTimes) {
  CaseFolder folder = CaseFolder::bare();
  std::string thrust = "time,thrust\n", pressure = "time,pressure\n";
  for (int i = 0; i < 100; ++i) thrust += std::to_string(i / 100.0) + ",5\n";
  for (int i = 0; i < 50; ++i)
    pressure += std::to_string(i / 50.0) + "," + std::to_string(1 + i / 50.0) + "\n";
  folder.write("empuxo.csv", thrust);
  folder.write("pressao.csv", pressure);
  const RunResult r = run_korvel_in(
      folder.root(), "importar empuxo.csv --arquivo-pressao pressao.csv --unidade-pressao bar");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos,
            r.out.find("\n  pressao do arquivo pressao.csv, interpolada nos tempos do registro\n"))
      << r.out;
  const std::vector<std::string> record = records(folder.read("entrada/empuxo.txt"));
  ASSERT_EQ(100u, record.size());
  for (int k : {0, 1, 37, 97}) {
    SCOPED_TRACE(k);
    const std::string& line = record[static_cast<std::size_t>(k)];
    EXPECT_NEAR(1e5 * (1 + k / 100.0), std::stod(line.substr(line.rfind(' ') + 1)), 1e-6);
  }
}

// A pressure file whose clock never meets the thrust's, or whose pressure is below zero, is
// refused naming it, and nothing is written.
TEST(ImportCommand, APressureFileMustMeetTheThrust) {
  struct Case {
    const char* what;
    const char* pressure;
    const char* says;
  };
  // clang-format off
  const Case cases[] = {
      {"another logger's clock", "time (s),pressure (bar)\n100,1\n100.5,2\n101,1\n",
       "ERRO: pressao.csv: os tempos da pressao (de 100 s a 101 s) nao se sobrepoem aos do empuxo (de 0 s a 0.99 s): os relogios sao outros?"},
      {"-50 bar absolute", "time (s),pressure (bar)\n0,1\n0.5,-50\n1,1\n",
       "ERRO: pressao.csv, linha 3: a pressao -50 bar e absoluta e negativa (se e relativa: --pressao-relativa)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder folder = CaseFolder::bare();
    std::string thrust = "time,thrust\n";
    for (int i = 0; i < 100; ++i) thrust += std::to_string(i / 100.0) + ",5\n";
    folder.write("empuxo.csv", thrust);
    folder.write("pressao.csv", c.pressure);
    const std::vector<std::string> before = file_tree(folder.root());
    const RunResult r =
        run_korvel_in(folder.root(), "importar empuxo.csv --arquivo-pressao pressao.csv");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(c.says + std::string("\n"), r.err);
    EXPECT_EQ(before, file_tree(folder.root()));
  }
}

// n rows "t,F" 1 ms apart (after a header), F = 1 but at row k, where it is value.
std::string rows(int n, const std::string& value, int k) {
  std::string text = "t,F\n";
  for (int i = 0; i < n; ++i)
    text += std::to_string(i) + "e-3," + (i == k && !value.empty() ? value : "1") + "\n";
  return text;
}

TEST(ImportCommand, RefusalsAreOneLineAndWriteNothing) {
  struct Case {
    const char* what;
    std::string bytes;  // of dados.csv ("" for none)
    std::string args;
    std::string says;
  };
  // clang-format off
  const Case cases[] = {
      {"missing file", "", "importar nada.csv", "ERRO: nada.csv: arquivo inexistente"},
      {"no numeric rows", "tempo,empuxo\n", "importar dados.csv", "ERRO: dados.csv: nenhuma linha de numeros"},
      {"column not found", "t,F\n0,1\n0.001,2\n", "importar dados.csv --empuxo Forca",
       "ERRO: dados.csv, linha 1: coluna \"Forca\" (--empuxo) nao encontrada; colunas: 1 \"t\", 2 \"F\""},
      {"time going back", "t,F\n0,1\n0.002,2\n0.001,3\n", "importar dados.csv",
       "ERRO: dados.csv, linha 4: o tempo volta"},
      {"unknown unit", "t,F\n0,1\n0.001,2\n", "importar dados.csv --unidade-empuxo furlong",
       "ERRO: dados.csv: unidade de empuxo desconhecida \"furlong\""},
      {"a non-number in the data", "t,F\n0,1\n0.001,x1\n0.002,2\n", "importar dados.csv",
       "ERRO: dados.csv, linha 3: valor ilegivel \"x1\""},
      {"a force beyond any double in N", rows(100, "1e308", 50), "importar dados.csv --unidade-empuxo kgf",
       "ERRO: dados.csv, linha 52: o valor 1e+308 kgf nao cabe num numero depois da conversao para o SI"},
      {"two units in a force's name", "t,thrust (kg) (N)\n0,1\n0.001,2\n", "importar dados.csv",
       "ERRO: dados.csv, linha 1: a coluna 2 \"thrust (kg) (N)\" tem duas unidades, kg e N (use --unidade-empuxo)"},
      {"two units in a time's name", "time (s) [ms],F\n0,1\n1,2\n", "importar dados.csv",
       "ERRO: dados.csv, linha 1: a coluna 1 \"time (s) [ms]\" tem duas unidades, s e ms (use --unidade-tempo)"},
      {"a hundred rows over 20000 s", rows(99, "", 0) + "20000,1\n", "importar dados.csv",
       "ERRO: dados.csv: a reamostragem escreveria 2e+07 amostras a partir de 100 linhas (de 0 s a 20000 s): use --frequencia HZ"},
      {"a value of 10 MB", "t,F\n0,1\n0.001,1" + std::string(10'000'000, 'x') + "\n", "importar dados.csv",
       "ERRO: dados.csv, linha 3: valor ilegivel \"1" + std::string(59, 'x') + "...\" (um valor"},
      {"a pressure without its unit", "t,F,pressao\n0,1,1\n0.001,1,2\n0.002,1,1\n", "importar dados.csv",
       "ERRO: dados.csv, linha 1: a unidade da pressao nao consta do nome da coluna"},
      {"a negative absolute pressure", "t,F,P (bar)\n0,1,1\n0.001,1,-50\n0.002,1,1\n", "importar dados.csv",
       "ERRO: dados.csv, linha 3: a pressao -50 bar e absoluta e negativa (se e relativa: --pressao-relativa)"},
      {"a relative pressure below the ambient's", "t,F,P (bar)\n0,1,1\n0.001,1,-50\n0.002,1,1\n",
       "importar dados.csv --pressao-relativa",
       "ERRO: dados.csv, linha 3: a pressao -50 bar relativa, somada a pressao ambiente, da uma pressao absoluta negativa"},
      {"finite values whose curve overflows", "t,F\n0,0\n0.001,1e308\n0.002,-1e308\n0.003,1e308\n0.004,0\n",
       "importar dados.csv",
       "ERRO: dados.csv: o empuxo reamostrado em t = 0.001 s nao cabe num numero (valores do arquivo perto do maior numero)"},
      {"a NUL inside a number", std::string("t,F\n0,1\n0.001,1\0" "5\n", 18), "importar dados.csv",
       "ERRO: dados.csv, linha 3: valor ilegivel \"1\\x005\" (um valor"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder folder = CaseFolder::bare();
    if (!c.bytes.empty()) folder.write("dados.csv", c.bytes);
    const std::vector<std::string> before = file_tree(folder.root());
    const RunResult r = run_korvel_in(folder.root(), c.args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(0u, r.err.rfind(c.says, 0)) << r.err;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    EXPECT_GT(300u, r.err.size());
    // ASCII whatever the console: no byte of Windows-1252 reaches a UTF-8 terminal.
    EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char ch) {
      return static_cast<unsigned char>(ch) < 0x80;
    })) << r.err;
    EXPECT_EQ(before, file_tree(folder.root()));
  }
}

// An imported folder draws its plots (graficos = 1) unless --sem-graficos; --substituir writes
// what the options of its own command say, whatever the file said before.
TEST(ImportCommand, ImportedFoldersPlotUnlessAskedNot) {
  CaseFolder folder = CaseFolder::bare();
  std::string rows = "t,F\n";
  for (int i = 0; i < 100; ++i) rows += std::to_string(i) + "e-3," + (i > 40 ? "9" : "0") + "\n";
  folder.write("dados.csv", rows);
  struct Step {
    const char* args;
    const char* graficos;
  };
  const Step steps[] = {
      {"importar dados.csv", "1 "},
      {"importar dados.csv --substituir --sem-graficos", "0 "},
      {"importar dados.csv --substituir", "1 "},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.args);
    ASSERT_EQ(0, run_korvel_in(folder.root(), s.args).status);
    EXPECT_EQ(0u, records(folder.read("entrada/dados_caso.txt"))[8].rfind(s.graficos, 0));
  }
}

// The title reaches the plot scripts so that gnuplot's enhanced text shows it as written: each
// of _ ^ @ & ~ { } after a backslash (gnuplot 5.4 draws 'olympus\_knsb' as olympus_knsb).
TEST(ImportCommand, TheTitleShowsAsWrittenInThePlots) {
  struct Case {
    std::string titulo;  // "" for the one made from the file's name
    std::string line;    // line 17 of the case file, up to its comment
  };
  const std::string long_title = std::string(89, 'a') + "_b";  // 91 characters, 90 kept
  const Case cases[] = {
      {"", "'Ensaio importado de olympus_knsb.csv'"},
      {"a^2 {x} @&~", "'a^2 {x} @&~'"},
      {long_title, "'" + std::string(89, 'a') + "_'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titulo);
    CaseFolder folder = CaseFolder::bare();
    folder.write("olympus_knsb.csv", rows(300, "50", 150));
    const std::string titulo = c.titulo.empty() ? "" : " --titulo '" + c.titulo + "'";
    ASSERT_EQ(0, run_korvel_in(folder.root(),
                               "importar olympus_knsb.csv --massa 10 --garganta 0.004" + titulo)
                     .status);
    const std::string line = records(folder.read("entrada/olympus_knsb_caso.txt"))[16];
    EXPECT_EQ(0u, line.rfind(c.line + " ", 0)) << line;
    EXPECT_TRUE(line.ends_with(" titulo")) << line;
  }
  // The run writes the title into each script so that gnuplot's enhanced text shows it as
  // written: a backslash before each of _ ^ @ & ~ { }.
  CaseFolder folder = CaseFolder::bare();
  folder.write("olympus_knsb.csv", rows(300, "50", 150));
  ASSERT_EQ(
      0,
      run_korvel_in(folder.root(), "importar olympus_knsb.csv --massa 10 --garganta 0.004").status);
  ASSERT_EQ(0, run_korvel_in(folder.root(), "--gnuplot true").status);
  EXPECT_NE(std::string::npos, folder.read("gnu/korvel_curva_F-t2.gnu")
                                   .find("set title 'Ensaio importado de olympus\\_knsb.csv'"));
  // The reports show it as written.
  EXPECT_NE(std::string::npos,
            folder.read("resultados/olympus_knsb_saida_A.txt")
                .find("#  T\xEDtulo = Ensaio importado de olympus_knsb.csv\r\n"));
}

// Names from the file are shown in the console's encoding, whatever the file's: UTF-8 on a UTF-8
// console, the letters without their accents elsewhere; never a Windows-1252 byte.
TEST(ImportCommand, NamesFromTheFileInTheConsolesEncoding) {
  struct Case {
    const char* what;
    std::string names;  // the header line
    const char* locale;
    std::string says;
  };
  // clang-format off
  const Case cases[] = {
      {"UTF-8 names, UTF-8 console", "Tempo;Press\xC3\xA3o (bar)", "C.UTF-8",
       "colunas: 1 \"Tempo\", 2 \"Press\xC3\xA3o (bar)\""},
      {"Windows-1252 names, UTF-8 console", "Tempo;Press\xE3o (bar)", "pt_BR.UTF-8",
       "colunas: 1 \"Tempo\", 2 \"Press\xC3\xA3o (bar)\""},
      {"UTF-8 names, ASCII console", "Tempo;Press\xC3\xA3o (bar)", "C",
       "colunas: 1 \"Tempo\", 2 \"Pressao (bar)\""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder folder = CaseFolder::bare();
    folder.write("dados.csv", c.names + "\n0;1\n0,001;2\n");
    const RunResult r = run_korvel_in(folder.root(),
                                      "importar dados.csv --empuxo 'For\xC3\xA7"
                                      "a'",
                                      std::string("LC_ALL=") + c.locale + "; export LC_ALL;");
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.err.find(c.says)) << r.err;
  }
}

// A command line at fault is refused with status 2 before anything is read or written, the
// stand files there or not.
TEST(ImportCommand, ACommandLineFaultIsRefusedBeforeAnythingIsRead) {
  struct Case {
    const char* args;
    const char* says;
  };
  // clang-format off
  const Case cases[] = {
      {"importar a.csv --masa 1", "ERRO: opcao desconhecida --masa (quis dizer --massa?)"},
      {"importar a.csv b.csv", "ERRO: argumento a mais: \"b.csv\""},
      {"importar a.csv --massa", "ERRO: a opcao --massa pede um valor"},
      {"importar nada.csv --pasta", "ERRO: a opcao --pasta pede um valor"},
      {"--gnuplt gnuplot", "ERRO: opcao desconhecida --gnuplt (quis dizer --gnuplot?)"},
      {"--tempo-limite-grafico x", "ERRO: valor invalido para --tempo-limite-grafico: \"x\""},
      {"--tempo-limite-grafico nan", "ERRO: valor invalido para --tempo-limite-grafico: \"nan\""},
      {"--tempo-limite-grafico 0", "ERRO: valor invalido para --tempo-limite-grafico: \"0\""},
      {"importar a.csv --massa -5", "ERRO: valor invalido para --massa: \"-5\""},
      {"importar a.csv --garganta 0", "ERRO: valor invalido para --garganta: \"0\""},
      {"importar a.csv --incerteza-carga 0x10", "ERRO: valor invalido para --incerteza-carga: \"0x10\""},
      {"importar a.csv --garganta 0.01 --saida 0.005", "ERRO: --saida 0.005 m e menor que --garganta 0.01 m"},
      {"importar a.csv --pasta ''", "ERRO: --pasta \"\": o nome da pasta do ensaio esta vazio"},
      {"importar a.csv --massa 1 --massa 2", "ERRO: a opcao --massa foi dada mais de uma vez"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CaseFolder folder = CaseFolder::bare();
    folder.write("a.csv", "t,F\n0,1\n0.001,2\n");
    folder.write("b.csv", "t,F\n0,1\n0.001,2\n");
    const std::vector<std::string> before = file_tree(folder.root());
    const RunResult r = run_korvel_in(folder.root(), c.args);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(0u, r.err.rfind(c.says, 0)) << r.err;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ(before, file_tree(folder.root()));
  }
}

// Nothing is lost or turned without a word on the console: rows passed over (an AVISO past 1 %),
// a burn below zero (an AVISO naming --inverter), a clock far from 0 (moved to 0, the record as
// long as its span).
TEST(ImportCommand, WhatWasDoneToTheDataIsOnTheConsole) {
  std::string third = "t,F\n";  // 6000 rows, every third with a semicolon
  for (int i = 0; i < 6000; ++i)
    third += std::to_string(i) + "e-3" + (i % 3 == 1 ? ";" : ",") + (i > 3000 ? "50" : "1") + "\n";
  std::string few = rows(1000, "", 0);
  few.replace(few.find("\n500e-3,1\n"), 10, "\n500e-3,\n");
  std::string backwards = "t,F\n";
  for (int i = 0; i < 300; ++i)
    backwards += std::to_string(i) + "e-3," + (i >= 100 && i < 200 ? "-90" : "0.5") + "\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;  // a line of the console, whole
    std::size_t record_lines;
  };
  // clang-format off
  const Case cases[] = {
      {"a third of the rows with another delimiter", third,
       "  AVISO: linhas de dados puladas: 2000 de 6000 (incompletas, com campo vazio ou outro numero de campos: 2000; com nan: 0); a primeira na linha 3",
       3000},  // the 4000 left, 1 and 2 ms apart, interpolated at 500 Hz over 5.999 s
      {"one row of a thousand", few,
       "  linhas de dados puladas: 1 de 1000 (incompletas, com campo vazio ou outro numero de campos: 1; com nan: 0); a primeira na linha 502",
       1000},
      {"a cell wired backwards", backwards,
       "  AVISO: o empuxo fica negativo durante a queima (minimo -90 N): a celula de carga esta ligada ao contrario? --inverter troca o sinal",
       300},
      {"three rows on an absolute clock", "tempo (s),F\n168340,1\n168341,2\n168342,1\n",
       "  3001 amostras a 1000 Hz (curva reamostrada), empuxo maximo 2 N", 3001},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder folder = CaseFolder::bare();
    folder.write("dados.csv", c.bytes);
    const RunResult r = run_korvel_in(folder.root(), "importar dados.csv");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\n" + c.says + "\n")) << r.out;
    EXPECT_EQ(c.record_lines, records(folder.read("entrada/dados.txt")).size());
  }
  // Turned, the backwards cell gives its burn with no warning.
  CaseFolder folder = CaseFolder::bare();
  folder.write("dados.csv", backwards);
  const RunResult r = run_korvel_in(folder.root(), "importar dados.csv --inverter");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(std::string::npos, r.out.find("AVISO")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("empuxo maximo 90.5 N")) << r.out;
}

// The user's own input files are kept and the import completes the set around them, so that
// the folder runs: the case file a kept korvel_dados_geral.txt names is the one written.
TEST(ImportCommand, TheUsersOwnInputFilesAreKeptAndTheSetCompleted) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> own;  // file under entrada/, bytes
    std::string case_file;                                 // written under entrada/
  };
  const std::string param = "1.0E-6\n1.0\n100\n1000.0\n";
  const std::string general = "'meu caso.txt'\n1\n0.01\n0.1\n0.5\n";
  const Case cases[] = {
      {"param.txt alone", {{"param.txt", param}}, "dados_caso.txt"},
      {"the general file alone", {{"korvel_dados_geral.txt", general}}, "meu caso.txt"},
      {"both", {{"param.txt", param}, {"korvel_dados_geral.txt", general}}, "meu caso.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder folder;
    std::string bytes = "t,F\n";
    for (int i = 0; i < 300; ++i)
      bytes += std::to_string(i) + "e-3," + (i >= 100 && i < 200 ? "60" : "0") + "\n";
    folder.write("dados.csv", bytes);
    for (const auto& [name, text] : c.own) folder.write("entrada/" + name, text);
    const RunResult r = run_korvel_in(
        folder.root(), "importar dados.csv --massa 10 --garganta 0.004 --sem-graficos");
    ASSERT_EQ(0, r.status) << r.err;
    for (const auto& [name, text] : c.own) EXPECT_EQ(text, folder.read("entrada/" + name));
    EXPECT_TRUE(folder.exists("entrada/" + c.case_file));
    EXPECT_NE(std::string::npos, r.out.find("mantidos os que ja existiam")) << r.out;
    const RunResult run = run_korvel_in(folder.root());
    EXPECT_EQ(0, run.status) << run.err;
  }
  // A kept general file that names a case file outside entrada/ is refused, and nothing written.
  CaseFolder folder;
  folder.write("dados.csv", rows(300, "", 0));
  folder.write("entrada/korvel_dados_geral.txt", "'../fora.txt'\n1\n0.01\n0.1\n0.5\n");
  const std::vector<std::string> before = file_tree(folder.root());
  const RunResult r = run_korvel_in(folder.root(), "importar dados.csv");
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("nao e um nome de arquivo em entrada/")) << r.err;
  EXPECT_EQ(before, file_tree(folder.root()));
}

TEST(ImportCommand, AnExistingFileIsReplacedOnlyWhenAsked) {
  CaseFolder folder;
  std::string rows = "t,F\n";
  for (int i = 0; i < 70; ++i) rows += std::to_string(i) + "e-3,1\n";
  folder.write("dados.csv", rows);
  folder.write("entrada/dados.txt", "meu registro\n");
  const std::vector<std::string> before = file_tree(folder.root());
  const RunResult r = run_korvel_in(folder.root(), "importar dados.csv");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(0u, r.err.rfind("ERRO: ./entrada/dados.txt: o arquivo ja existe", 0)) << r.err;
  EXPECT_EQ(before, file_tree(folder.root()));
  EXPECT_EQ("meu registro\n", folder.read("entrada/dados.txt"));
  EXPECT_EQ(0, run_korvel_in(folder.root(), "importar dados.csv --substituir").status);
  const std::vector<std::string> record = records(folder.read("entrada/dados.txt"));
  ASSERT_EQ(70u, record.size());
  EXPECT_EQ("0.069 1", record[69]);
}

// --substituir never writes a file of the set over a file the import reads: the stand file or
// the pressure file named like one of the case's files is refused, and nothing is written.
TEST(ImportCommand, ASourceIsNeverReplacedByTheSetItMakes) {
  struct Case {
    const char* source;  // where the stand file is
    const char* args;
    const char* says;
  };
  // clang-format off
  const Case cases[] = {
      {"entrada/param.txt", "importar entrada/param.txt --caso x --substituir",
       "ERRO: entrada/param.txt: a importacao escreveria ./entrada/param.txt sobre este arquivo, que ela le (use --caso ou outra --pasta)"},
      {"entrada/x_importacao.txt", "importar entrada/x_importacao.txt --caso x --substituir",
       "ERRO: entrada/x_importacao.txt: a importacao escreveria ./entrada/x_importacao.txt sobre este arquivo"},
      {"entrada/korvel_origem.txt", "importar entrada/korvel_origem.txt --caso x --substituir",
       "ERRO: entrada/korvel_origem.txt: a importacao escreveria ./entrada/korvel_origem.txt sobre este arquivo"},
      {"dados.csv", "importar dados.csv --arquivo-pressao entrada/korvel_dados_geral.txt --substituir",
       "ERRO: entrada/korvel_dados_geral.txt: a importacao escreveria ./entrada/korvel_dados_geral.txt sobre este arquivo"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CaseFolder folder;
    folder.write(c.source, rows(300, "", 0));
    folder.write("entrada/korvel_dados_geral.txt", "t,P\n0,1e5\n0.3,1e5\n");
    const std::vector<std::string> before = file_tree(folder.root());
    const std::string source = folder.read(c.source);
    const RunResult r = run_korvel_in(folder.root(), c.args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(0u, r.err.rfind(c.says, 0)) << r.err;
    EXPECT_EQ(before, file_tree(folder.root()));
    EXPECT_EQ(source, folder.read(c.source));
  }
}

// A name with accents gives one ASCII file name on every system: each Latin-1 letter loses its
// accent, in UTF-8 or in Windows-1252 alike; any other character becomes one '_'.
TEST(ImportCommand, AccentedNamesGiveOneAsciiFileName) {
  struct Case {
    std::string file;
    std::string name;
  };
  // clang-format off
  const Case cases[] = {
      {"ensaio s\xC3\xA3o.csv", "ensaio_sao"},           // UTF-8
      {"ensaio s\xE3o.csv", "ensaio_sao"},                // Windows-1252
      {"\xC3\x86r\xC3\xB8 \xC3\x9F.csv", "AEro_ss"},
      {"\xD1\x82\xD0\xB5\xD1\x81\xD1\x82-1.csv", "____-1"},  // Cyrillic: one '_' a letter
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaseFolder folder = CaseFolder::bare();
    folder.write(c.file, rows(300, "", 0));
    const RunResult r = run_korvel_in(folder.root(), "importar '" + c.file + "'");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(fs::exists(folder.at("entrada/" + c.name + ".txt")));
    EXPECT_TRUE(fs::exists(folder.at("entrada/" + c.name + "_caso.txt")));
  }
}

TEST(ImportCommand, HelpListsTheSubcommandAndItsOptions) {
  CaseFolder folder = CaseFolder::bare();
  const RunResult help = run_korvel_in(folder.root(), "--help");
  EXPECT_EQ(0, help.status);
  EXPECT_NE(std::string::npos, help.out.find("importar")) << help.out;
  const RunResult sub = run_korvel_in(folder.root(), "importar --help");
  EXPECT_EQ(0, sub.status);
  for (const char* option : {"--pasta", "--frequencia", "--unidade-empuxo", "--sem-tara",
                             "--deriva", "--substituir", "--massa", "--arquivo-pressao"})
    EXPECT_NE(std::string::npos, sub.out.find(option)) << option;
  EXPECT_NE(std::string::npos, sub.out.find("Opcoes")) << sub.out;
}

}  // namespace
}  // namespace korvel
