// Bad input of every kind on the real binary: each row says what the run must answer. A run that
// fails says so on the console, exits 1 and leaves no run log that claims a complete run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

// clang-format off
const std::string kLastMessage = " vai come\xE7" "ar a abrir os arquivos de sa\xED" "da\r\n";
// clang-format on

// The demo case without plots, in a fresh folder; its input files by their names in entrada/.
struct Case : DemoFolder {
  fs::path in(const std::string& name) const { return at("entrada/" + name); }
  std::string text(const std::string& name) const { return file_bytes(in(name)); }
  void put(const std::string& name, const std::string& bytes) const { write_file(in(name), bytes); }
  // Lines count from 1: the rows expect the n given here back as "linha n" in the message. The
  // bytes of by may hold a NUL, since they travel as a std::string.
  void set_line(const std::string& name, int n, const std::string& by) const {
    replace_line("entrada/" + name, n, by);
  }
  // Cuts the file just after its nth line end, found by stepping from one '\n' to the next. The
  // file must hold at least n of them: a failed find gives npos, npos + 1 wraps to 0, and the
  // search would start again from the top.
  void keep_lines(const std::string& name, int n) const {
    std::string t = text(name);
    std::size_t end = 0;
    for (int k = 0; k < n; ++k) end = t.find('\n', end) + 1;
    put(name, t.substr(0, end));
  }
  std::string log() const { return file_bytes(root() / "resultados/demo_saida_H.txt"); }
};

// One bad input: setup spoils a fresh demo folder, and the other fields say how the run must
// answer. An empty said leaves the wording open; the run must then still print something when its
// status is not 0.
struct Row {
  std::string what;
  std::function<void(Case&)> setup;
  int status;
  std::string said;  // expected on standard error (status 1) or standard output
  // A refusal of the inputs as they are read, before the run log begins (the record is read
  // after): one line on standard error, nothing written.
  bool refused_on_reading = false;
};

std::string line_of(char c, std::size_t n) { return std::string(n, c); }

// Builds the matrix in code, as many rows follow from the lengths of the input files. A setup is
// stored here and called later by the test, so what it uses is captured by value.
std::vector<Row> rows() {
  std::vector<Row> r;
  const char* inputs[] = {"param.txt", "korvel_dados_geral.txt", "demo_caso.txt",
                          "demo_registro.txt"};
  // How many lines the run reads from the file at the same place in inputs. The 0 marks the
  // record, which has no fixed length and is read after the run log begins: it gets no truncation
  // rows, and its rows are not marked as refused on reading.
  const int lines[] = {4, 5, 17, 0};
  for (int k = 0; k < 4; ++k) {
    const std::string name = inputs[k];
    r.push_back({name + " missing", [name](Case& c) { fs::remove(c.in(name)); }, 1,
                 "./entrada/" + name + ": arquivo inexistente", lines[k] > 0});
    // An empty record has no fixed wording to look for, so said stays empty and just the status,
    // some output and the missing end of the log are checked.
    r.push_back({name + " empty", [name](Case& c) { c.put(name, ""); }, 1,
                 lines[k] > 0 ? "./entrada/" + name + ", linha 1: o arquivo terminou antes" : "",
                 lines[k] > 0});
    for (int n = 1; n < lines[k]; ++n) {
      r.push_back(
          {name + " truncated after line " + std::to_string(n),
           [name, n](Case& c) { c.keep_lines(name, n); }, 1,
           "./entrada/" + name + ", linha " + std::to_string(n + 1) + ": o arquivo terminou antes",
           true});
    }
  }
  // Values and names the reading refuses, each named with its file and line.
  auto line = [](const std::string& name, int n, const std::string& by) {
    // Copies name and by into the setup it returns: the parameters are references to temporaries
    // that are gone when the test calls the setup.
    return [name, n, by](Case& c) { c.set_line(name, n, by); };
  };
  r.push_back({"text for the second real", line("param.txt", 2, "abc"), 1,
               "./entrada/param.txt, linha 2: valor ilegivel \"abc\"", true});
  // 1e400 is a well-formed number beyond the largest double, about 1.8e308, so it must be refused
  // instead of becoming infinity.
  r.push_back({"huge first real", line("param.txt", 1, "1e400"), 1,
               "./entrada/param.txt, linha 1: valor ilegivel \"1e400\"", true});
  r.push_back({"point in the general file's integer", line("korvel_dados_geral.txt", 2, "1.0"), 1,
               "./entrada/korvel_dados_geral.txt, linha 2: valor ilegivel \"1.0\"", true});
  r.push_back({"case file that does not exist", line("korvel_dados_geral.txt", 1, "outro.txt"), 1,
               "./entrada/outro.txt: arquivo inexistente", true});
  r.push_back({"point in the line limit", line("demo_caso.txt", 7, "1000."), 1,
               "./entrada/demo_caso.txt, linha 7: valor ilegivel \"1000.\"", true});
  // 12345678901 does not fit in 32 bits, whose signed limit is 2147483647; it must be refused
  // whole, not wrapped or cut to fewer digits.
  r.push_back({"rate of 11 digits", line("demo_caso.txt", 6, "12345678901"), 1,
               "./entrada/demo_caso.txt, linha 6: valor ilegivel \"12345678901\"", true});
  r.push_back({"NaN mass", line("demo_caso.txt", 5, "NaN"), 1,
               "./entrada/demo_caso.txt, linha 5: valor ilegivel \"NaN\"", true});
  r.push_back({"caso leading out of the folder", line("demo_caso.txt", 16, "'../fora'"), 1,
               "./entrada/demo_caso.txt, linha 16: valor ilegivel \"../fora\" (o nome do caso nao "
               "pode conter barras)",
               true});
  // Names that are no file: a folder, or a NUL byte that would cut the name short.
  r.push_back({"case file named ''", line("korvel_dados_geral.txt", 1, "''"), 1,
               "ERRO: ./entrada/: arquivo inexistente ou que nao pode ser aberto", true});
  r.push_back({"case file named '.'", line("korvel_dados_geral.txt", 1, "'.'"), 1,
               "ERRO: ./entrada/.: arquivo inexistente ou que nao pode ser aberto", true});
  // The length is given because a std::string built from the bare literal would end at the NUL:
  // the two quotes, the 13 characters of demo_caso.txt, the NUL and the x make 17. The message
  // must show the NUL as the four characters \x00, so that the console line stays readable and is
  // not cut there.
  r.push_back({"case file name with a NUL",
               line("korvel_dados_geral.txt", 1, std::string("'demo_caso.txt\0x'", 17)), 1,
               "./entrada/korvel_dados_geral.txt, linha 1: valor ilegivel \"demo_caso.txt\\x00x\" "
               "(um nome de arquivo nao pode conter o caractere nulo)",
               true});
  r.push_back({"record name with a NUL",
               line("demo_caso.txt", 1, std::string("demo_registro.txt\0", 18)), 1,
               "./entrada/demo_caso.txt, linha 1: valor ilegivel \"demo_registro.txt\\x00\" (um "
               "nome",
               true});
  r.push_back({"caso with a NUL", line("demo_caso.txt", 16, std::string("x\0", 2)), 1,
               "./entrada/demo_caso.txt, linha 16: valor ilegivel \"x\\x00\" (um nome", true});
  // This row and the ones after it leave refused_on_reading at false, so they check the status,
  // the message and the log, but not that standard error has a single line or that resultados/ is
  // empty.
  r.push_back({"text for a real", [](Case& c) { c.set_line("param.txt", 1, "tol"); }, 1,
               "./entrada/param.txt, linha 1: valor ilegivel \"tol\""});
  r.push_back({"point in an integer", [](Case& c) { c.set_line("demo_caso.txt", 6, "1000."); }, 1,
               "./entrada/demo_caso.txt, linha 6: valor ilegivel \"1000.\""});
  r.push_back({"integer of 11 digits",
               [](Case& c) { c.set_line("demo_caso.txt", 7, "10000000000"); }, 1,
               "./entrada/demo_caso.txt, linha 7: valor ilegivel \"10000000000\""});
  r.push_back({"huge real", [](Case& c) { c.set_line("demo_caso.txt", 11, "1e400"); }, 1,
               "./entrada/demo_caso.txt, linha 11: valor ilegivel \"1e400\""});
  r.push_back({"NaN", [](Case& c) { c.set_line("param.txt", 2, "NaN"); }, 1,
               "./entrada/param.txt, linha 2: valor ilegivel \"NaN\""});
  r.push_back({"Inf", [](Case& c) { c.set_line("param.txt", 4, "Inf"); }, 1,
               "./entrada/param.txt, linha 4: valor ilegivel \"Inf\""});
  r.push_back({"binary garbage",
               [](Case& c) { c.put("param.txt", std::string("\x7f\x00\xff\x01\n", 5)); }, 1,
               "./entrada/param.txt, linha 1: valor ilegivel"});
  // 1 << 20 is 1048576 sevens: digits alone, so the text has the form of a number, but its value
  // is far beyond a double. It also tries the reading of a line much longer than any fixed buffer
  // would suit.
  r.push_back({"line of 1 MB", [](Case& c) { c.set_line("param.txt", 1, line_of('7', 1 << 20)); },
               1, "./entrada/param.txt, linha 1: valor ilegivel"});
  r.push_back(
      {"record with a header line",
       [](Case& c) { c.put("demo_registro.txt", "tempo forca\n" + c.text("demo_registro.txt")); },
       1, "./entrada/demo_registro.txt, linha 1: valor ilegivel \"tempo\""});
  r.push_back({"record with a blank line",
               [](Case& c) { c.set_line("demo_registro.txt", 100, ""); }, 1,
               "./entrada/demo_registro.txt"});
  r.push_back({"record with one number on a line",
               [](Case& c) { c.set_line("demo_registro.txt", 100, "0.099"); }, 1,
               "./entrada/demo_registro.txt"});
  r.push_back({"nmax 0", [](Case& c) { c.set_line("demo_caso.txt", 7, "0"); }, 1,
               "Numero maximo de linhas atingido"});
  r.push_back({"nmax negative", [](Case& c) { c.set_line("demo_caso.txt", 7, "-5"); }, 1, "ERRO"});
  r.push_back({"w 0", [](Case& c) { c.set_line("demo_caso.txt", 6, "0"); }, 1, "ERRO"});
  r.push_back({"w negative", [](Case& c) { c.set_line("demo_caso.txt", 6, "-1000"); }, 1, "ERRO"});
  r.push_back(
      {"negative mass", [](Case& c) { c.set_line("demo_caso.txt", 5, "-0.86"); }, 1,
       "./entrada/demo_caso.txt, linha 5: a massa de propelente M deve ser maior que zero"});
  r.push_back(
      {"mass 0", [](Case& c) { c.set_line("demo_caso.txt", 5, "0"); }, 1,
       "./entrada/demo_caso.txt, linha 5: a massa de propelente M deve ser maior que zero"});
  r.push_back({"throat 0", [](Case& c) { c.set_line("demo_caso.txt", 11, "0"); }, 1,
               "./entrada/demo_caso.txt, linha 11: o diametro da garganta Dg deve ser maior que "
               "zero"});
  r.push_back({"fixed exit narrower than the throat",
               [](Case& c) { c.set_line("demo_caso.txt", 14, "0.005"); }, 1,
               "./entrada/demo_caso.txt, linha 14: com expansao 2 o diametro de saida De = 0.005 m "
               "nao pode ser menor que o da garganta Dg = 0.01 m"});
  r.push_back({"caso with a slash", [](Case& c) { c.set_line("demo_caso.txt", 16, "'a/b'"); }, 1,
               "o nome do caso nao pode conter barras"});
  r.push_back({"caso with ..", [](Case& c) { c.set_line("demo_caso.txt", 16, "'../demo'"); }, 1,
               "o nome do caso nao pode conter barras"});
  r.push_back(
      {"missing resultados", [](Case& c) { fs::remove_all(c.root() / "resultados"); }, 1,
       "./resultados/demo_saida_H.txt: nao foi possivel escrever o arquivo (pasta inexistente)"});
  r.push_back({"folder in the way of a report",
               [](Case& c) { fs::create_directory(c.root() / "resultados/demo_saida_A.txt"); }, 1,
               "./resultados/demo_saida_A.txt: nao foi possivel escrever o arquivo (e uma pasta)"});
  // Three lengths meet in this row: the name has 57 characters, 50 are allowed, and the message
  // quotes the first 40 followed by three points. The quotes around the name do not count towards
  // the 57.
  r.push_back({"record name longer than its 50 characters",
               [](Case& c) { c.set_line("demo_caso.txt", 1, "'" + std::string(57, 'r') + "'"); }, 1,
               "./entrada/demo_caso.txt, linha 1: valor ilegivel \"" + std::string(40, 'r') +
                   "..." + "\" (nome longo demais: 57 caracteres, cabem 50)"});
  r.push_back(
      {"case file name longer than its 90 characters",
       [](Case& c) { c.set_line("korvel_dados_geral.txt", 1, "'" + std::string(91, 'c') + "'"); },
       1, "./entrada/korvel_dados_geral.txt, linha 1: valor ilegivel"});
  r.push_back({"missing gnu with plots",
               [](Case& c) {
                 fs::remove_all(c.root() / "gnu");
                 // Plots are off in the demo, so without this line the run would not need the gnu
                 // folder that was just removed.
                 c.set_line("demo_caso.txt", 9, "1");
               },
               1, "./gnu/korvel_curva_F-t2.gnu"});
  // On Linux /dev/full opens for writing like a normal file, and each write to it fails as on a
  // full disk. The failure thus comes while the table is written and not when it is opened.
  r.push_back(
      {"disk full",
       [](Case& c) { fs::create_symlink("/dev/full", c.root() / "resultados/demo_saida_B.txt"); },
       1, "./resultados/demo_saida_B.txt: nao foi possivel escrever o arquivo (disco cheio)"});
  // The optional motor file's later lines, and a file where the submission's folder goes.
  const std::string motor = "54\n236\n1.2\nP\nEquipe\n*\n*\n*\n*\n*\n";
  r.push_back({"motor file: a word for the altitude",
               [motor](Case& c) { c.put("korvel_motor.txt", motor + "alto\n"); }, 1,
               "./entrada/korvel_motor.txt, linha 11: valor ilegivel \"alto\""});
  r.push_back({"motor file: a site pressure of 0",
               [motor](Case& c) { c.put("korvel_motor.txt", motor + "*\n*\n*\n0\n"); }, 1,
               "./entrada/korvel_motor.txt, linha 14: valor ilegivel \"0\""});
  r.push_back({"motor file: a motor type of no list",
               [motor](Case& c) { c.put("korvel_motor.txt", motor + "*\n*\n*\n*\nfoguete\n"); }, 1,
               "./entrada/korvel_motor.txt, linha 15: valor ilegivel \"foguete\""});
  r.push_back({"file in the way of the submission's folder",
               [](Case& c) { write_file(c.root() / "resultados/submissao", "x"); }, 1,
               "resultados/submissao/: nao foi possivel criar a pasta"});
  // The optional uncertainty file and the calibration it names fail before anything is written.
  const std::string budget = "0.3\n0.5\n0.1\n0.02\n0.01\n50\n0.5\n0.5\n'celula.cal'\n";
  const std::string cal =
      "versao = 1\ngrau = 1\ncoeficientes = 0 1\npontos = 3\nleitura_minima = 0\n"
      "leitura_maxima = 10\ncarga_minima = 0\ncarga_maxima = 10\ndesvio_residual = 0.01\n"
      "graus_de_liberdade = 1\nlimite_inferior = 0.024\ncentro = 5\nescala = 5\n"
      "coeficientes_centrados = 5 5\ncovariancia_centrada = 1e-4 0 0 1e-4\n";
  // Writes the uncertainty file and, unless c is empty, the calibration. With c empty the budget
  // still names celula.cal, which is how the row of the missing calibration is made.
  auto with_budget = [](const std::string& b, const std::string& c) {
    return [b, c](Case& k) {
      k.put("korvel_incerteza.txt", b);
      if (!c.empty()) k.put("celula.cal", c);
    };
  };
  // 65 and 35 add up to 100, so the unknown name is the one thing to refuse. The next row does the
  // reverse: known ingredients whose percentages give 90.
  r.push_back({"formulation with an unknown ingredient",
               [](Case& c) { c.put("korvel_formulacao.txt", "KNO3:65\nmelado:35\n"); }, 1,
               "./entrada/korvel_formulacao.txt: formulacao: ingrediente desconhecido \"melado\""});
  r.push_back({"formulation summing to 90",
               [](Case& c) { c.put("korvel_formulacao.txt", "KNO3:60\nsorbitol:30\n"); }, 1,
               "formulacao: as porcentagens somam 90, nao 100"});
  // The garbage keeps the form of a name, a colon and a percentage, so it gets as far as the
  // search for the ingredient. The length 6 keeps the NUL and what follows it in the file.
  r.push_back({"formulation of binary garbage",
               [](Case& c) { c.put("korvel_formulacao.txt", std::string("\xFF\x00\x81:1\n", 6)); },
               1, "./entrada/korvel_formulacao.txt: formulacao: ingrediente desconhecido"});
  r.push_back({"formulation without a percent",
               [](Case& c) { c.put("korvel_formulacao.txt", "KNO3\n"); }, 1,
               "formulacao: \"KNO3\" sem a porcentagem"});
  const std::string ideal = "grandeza,valor,unidade\ngamma,1.13,\n";
  r.push_back({"ideal file without cstar", [ideal](Case& c) { c.put("korvel_ideal.csv", ideal); },
               1, "ERRO: ./entrada/korvel_ideal.csv: ideal: falta a linha de cstar"});
  r.push_back({"ideal file with a cstar that is no number",
               [ideal](Case& c) { c.put("korvel_ideal.csv", ideal + "cstar,9l0,m/s\n"); }, 1,
               "ERRO: ./entrada/korvel_ideal.csv, linha 3: ideal: o valor de cstar nao e um "
               "numero"});
  r.push_back({"ideal file with a negative cstar",
               [ideal](Case& c) { c.put("korvel_ideal.csv", ideal + "cstar,-910,m/s\n"); }, 1,
               "ERRO: ./entrada/korvel_ideal.csv, linha 3: ideal: o valor de cstar deve ser "
               "positivo"});
  r.push_back(
      {"ideal file with cstar twice",
       [ideal](Case& c) { c.put("korvel_ideal.csv", ideal + "cstar,910,m/s\ncstar,911,m/s\n"); }, 1,
       "ERRO: ./entrada/korvel_ideal.csv, linha 4: ideal: cstar repetida"});
  r.push_back({"ideal file with another header",
               [](Case& c) { c.put("korvel_ideal.csv", "name,value,unit\ncstar,910,m/s\n"); }, 1,
               "ERRO: ./entrada/korvel_ideal.csv, linha 1: ideal: o cabecalho deve ser "
               "grandeza,valor,unidade"});
  // 2986 ft/s is about 910 m/s: a sound speed in the wrong unit. Taken as m/s it would be more
  // than three times too large, so the unit itself must be checked.
  r.push_back({"ideal file with cstar in another unit",
               [ideal](Case& c) { c.put("korvel_ideal.csv", ideal + "cstar,2986,ft/s\n"); }, 1,
               "ERRO: ./entrada/korvel_ideal.csv, linha 3: ideal: a unidade de cstar e \"m/s\", "
               "nao \"ft/s\""});
  r.push_back({"formulation that is a folder",
               [](Case& c) { fs::create_directory(c.in("korvel_formulacao.txt")); }, 1,
               "./entrada/korvel_formulacao.txt"});
  // The sign goes before the first character of the budget, so its first line becomes -0.3 and the
  // other lines stay as they are.
  r.push_back({"uncertainty file with a negative noise", with_budget("-" + budget, cal), 1,
               "./entrada/korvel_incerteza.txt, linha 1: o desvio padrao do ruido nao pode ser "
               "negativo"});
  r.push_back({"uncertainty file cut short", with_budget("0.3\n0.5\n0.1\n", cal), 1,
               "./entrada/korvel_incerteza.txt, linha 4: o arquivo terminou antes"});
  r.push_back({"uncertainty file naming a missing calibration", with_budget(budget, ""), 1,
               "./entrada/celula.cal: arquivo inexistente"});
  // The first line of cal, "versao = 1" with its line end, is 11 characters long; substr(11) drops
  // it so that the new version line takes its place and the rest stays valid.
  r.push_back({"calibration of another version",
               with_budget(budget, "versao = 2\n" + cal.substr(11)), 1,
               "./entrada/celula.cal, linha 1: versao 2 do arquivo de calibracao"});
  r.push_back({"calibration that does not parse", with_budget(budget, cal + "grau: 2\n"), 1,
               "./entrada/celula.cal, linha 16: valor ilegivel \"grau: 2\""});
  if (geteuid() != 0) {  // root writes into a read-only folder all the same
    r.push_back(
        {"read-only resultados",
         [](Case& c) {
           // Reading and entering the folder stay allowed and only creating files in it is
           // refused, so the run meets a lack of permission and not a folder that seems to be
           // missing.
           fs::permissions(c.root() / "resultados", fs::perms::owner_read | fs::perms::owner_exec);
         },
         1, "./resultados/demo_saida_H.txt: nao foi possivel escrever o arquivo (sem permissao)"});
  }
  return r;
}

// Gives each row its own folder, so no row sees what another one spoiled. The checks are EXPECT,
// which lets the rows after a failed one still run; the trace names the row at fault.
TEST(BadInputMatrix, EveryRowAnswersClearly) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    Case c;
    row.setup(c);
    RunResult r = run_korvel_in(c.root());
    EXPECT_EQ(row.status, r.status) << r.err;
    // In a build with sanitizers their reports go to standard error. The undefined behaviour one
    // prints "runtime error" and by default lets the program go on, so the exit status alone would
    // not show it.
    EXPECT_EQ(std::string::npos, r.err.find("Sanitizer")) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("runtime error")) << r.err;
    if (row.status != 0) {
      EXPECT_FALSE(r.err.empty() && r.out.empty()) << "nothing said";
      const std::string log = c.log();
      // The size is compared first because a log may be shorter than the message, or absent: the
      // subtraction would then wrap to a huge position and compare would throw.
      EXPECT_FALSE(
          log.size() >= kLastMessage.size() &&
          log.compare(log.size() - kLastMessage.size(), kLastMessage.size(), kLastMessage) == 0)
          << "the run log claims a complete run";
    }
    // Looks in both streams joined, so a row does not fix which of them carries the message.
    if (!row.said.empty()) {
      EXPECT_NE(std::string::npos, (r.err + r.out).find(row.said)) << r.err << r.out;
    }
    if (row.refused_on_reading) {
      // One line end means one message: a refusal must not be followed by a second complaint that
      // it caused itself. The folder must be empty, so even a run log that was only begun fails
      // the row.
      EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
      EXPECT_TRUE(fs::is_empty(c.root() / "resultados"));
    }
  }
}

// Inputs that are unusual but valid give a complete run.
TEST(BadInputMatrix, ValidVariantsComplete) {
  struct Variant {
    std::string what;
    std::function<void(Case&)> setup;
  };
  // Puts '\r' before each '\n'. It expects files with plain line ends: one that already has "\r\n"
  // would come out with "\r\r\n".
  auto crlf = [](Case& c, const std::string& name) {
    std::string t = c.text(name), out;
    for (char ch : t) {
      if (ch == '\n') out += '\r';
      out += ch;
    }
    c.put(name, out);
  };
  // clang-format off
  const Variant variants[] = {
      {"Windows line ends",
       [&](Case& c) {
         for (const char* n : {"param.txt", "korvel_dados_geral.txt", "demo_caso.txt",
                               "demo_registro.txt"}) {
           crlf(c, n);
         }
       }},
      {"comma separator",
       [](Case& c) {
         std::string t = c.text("demo_registro.txt");
         for (char& ch : t) {
           if (ch == ' ') ch = ',';
         }
         c.put("demo_registro.txt", t);
       }},
      {"window outside the record",
       [](Case& c) {
         c.set_line("korvel_dados_geral.txt", 2, "0");
         c.set_line("demo_caso.txt", 2, "100");
         c.set_line("demo_caso.txt", 3, "200");
       }},
      {"tf before ti",
       [](Case& c) {
         c.set_line("korvel_dados_geral.txt", 2, "0");
         c.set_line("demo_caso.txt", 2, "2.0");
         c.set_line("demo_caso.txt", 3, "1.0");
       }},
  };
  // clang-format on
  Case plain;
  // The reference for the variants that change just the form of the input. Without a good plain
  // run there is nothing to compare with, so a failure here ends the test.
  ASSERT_EQ(0, run_korvel_in(plain.root()).status);
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    Case c;
    v.setup(c);
    RunResult r = run_korvel_in(c.root());
    EXPECT_EQ(0, r.status) << r.err;
    const std::string log = c.log();
    // Guards the substr below, whose start would wrap for a log shorter than the message. As an
    // ASSERT it ends the whole test, and the variants still to come are not run.
    ASSERT_GE(log.size(), kLastMessage.size());
    EXPECT_EQ(kLastMessage, log.substr(log.size() - kLastMessage.size()));
    // Same numbers in another form must give the same four files byte for byte. The variants are
    // picked by their text, so renaming one in the table without changing it here would silently
    // drop its comparison.
    if (v.what == "Windows line ends" || v.what == "comma separator") {
      for (const char* f :
           {"demo_saida_A.txt", "demo_saida_B.txt", "demo_saida_C.txt", "demo_saida_H.txt"}) {
        EXPECT_EQ(file_bytes(plain.root() / "resultados" / f),
                  file_bytes(c.root() / "resultados" / f))
            << f;
      }
    }
  }
}

}  // namespace

}  // namespace korvel

namespace korvel {

namespace {

// Every file of resultados/, hidden ones too, by name.
std::map<std::string, std::string> results_of(const Case& c) {
  // The keys are paths below resultados/ with forward slashes, so files in the submission's folder
  // cannot clash with those beside it, and two runs in any folders can be compared by key.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(c.at("resultados"))) {
    // symlink_status looks at the link itself, where is_directory and reading would follow it. A
    // link is kept as an entry with empty bytes, so it still counts among the files.
    const bool link = fs::is_symlink(e.symlink_status());  // /dev/full reads without end
    if (!link && e.is_directory()) continue;  // the submission's folder: its files by their paths
    files[e.path().lexically_relative(c.at("resultados")).generic_string()] =
        link ? "" : file_bytes(e.path());
  }
  return files;
}

// A run that stops after a complete one leaves each earlier report whole (or replaced by a
// whole new one), no hidden file, and a log that shows how far it came.
TEST(BadInputMatrix, AStoppedRunLeavesEveryFileWhole) {
  // A way to stop a run that follows a complete one. setup is applied after the first run, so it
  // may change an input or put something in the way of a result.
  struct Stop {
    std::string what;
    std::function<void(Case&)> setup;
    std::string log_end;  // the last message of the log
  };
  // clang-format off
  const Stop stops[] = {
      {"the pressure does not converge (ERRO 01)",
       [](Case& c) { c.set_line("demo_registro.txt", 501, "0.5 1e308"); },
       "k, j (passos at\xE9 convergir a dada for\xE7" "a e ponto de for\xE7" "a analisado"},
      {"the disk fills at the table",
       [](Case& c) {
         // The complete run left a real table under this name, and create_symlink fails if the
         // name is taken. The link stays in the folder after the stop, so the number of files is
         // the same as before.
         fs::remove(c.at("resultados/demo_saida_B.txt"));
         fs::create_symlink("/dev/full", c.at("resultados/demo_saida_B.txt"));
       },
       "vai come\xE7" "ar a escrita da sa\xED" "da B"},
  };
  // clang-format on
  for (const Stop& s : stops) {
    // The earlier results must be collected after the first run and before setup, since setup
    // itself may change resultados/.
    SCOPED_TRACE(s.what);
    Case c;
    ASSERT_EQ(0, run_korvel_in(c.root()).status);
    const std::map<std::string, std::string> before = results_of(c);
    s.setup(c);
    const RunResult r = run_korvel_in(c.root());
    EXPECT_EQ(1, r.status);
    const std::map<std::string, std::string> after = results_of(c);
    for (const auto& [name, bytes] : after) {
      SCOPED_TRACE(name);
      EXPECT_NE('.', name[0]) << "a hidden file is left";
      if (name == "demo_saida_H.txt" || name == "demo_saida_B.txt") continue;
      // The impulse listing comes before the stops: a whole new one; the others are the old.
      if (name != "demo_saida_C.txt") {
        // at throws for a name the first run did not leave, so an added file fails the test here,
        // in the submission's folder too. Comparing inside EXPECT_TRUE keeps whole reports out of
        // the failure message.
        EXPECT_TRUE(before.at(name) == bytes);
      }
    }
    // The loop goes through the files found afterwards and cannot notice one that vanished. As an
    // unknown name fails in the loop, equal counts mean that the same names are there.
    EXPECT_EQ(before.size(), after.size());
    const std::string log = c.log();
    // The line ends on both sides make it a whole record of the log, not a part of a longer one.
    // With the next check it shows that the run reached this step and did not go on to the end.
    EXPECT_NE(std::string::npos, log.find("\r\n " + s.log_end + "\r\n"));
    EXPECT_EQ(std::string::npos, log.find(kLastMessage));
  }
}

// One absurd sample outside the burn window: the run completes, the certification report names
// the sample, and every number of the motor file is one a simulator reads.
TEST(BadInputMatrix, AnAbsurdSampleIsNamedAndTheMotorFileStaysReadable) {
  Case c;
  c.set_line("korvel_dados_geral.txt", 2, "0");
  c.set_line("demo_caso.txt", 3, "0.4");
  c.set_line("demo_registro.txt", 501, "0.5 1e308");
  const RunResult r = run_korvel_in(c.root());
  ASSERT_EQ(0, r.status) << r.err;
  // clang-format off
  EXPECT_NE(std::string::npos,
            file_bytes(c.at("resultados/demo_certificacao.txt"))
                .find("\r\n   AVISO: a amostra em t =  5.0000000E-01 s (F =   1.000000+308 N) "
                      "est\xE1" " muito acima do resto da curva"));
  // clang-format on
  const std::string eng = file_bytes(c.at("resultados/demo.eng"));
  // An asterisk would be the mark Fortran formats leave for a number too wide for its field. The
  // exponent must keep its E as well: the report's form 1.000000+308 would be read by strtod as
  // 1.000000, stopping at the plus sign.
  EXPECT_EQ(std::string::npos, eng.find('*'));
  EXPECT_NE(std::string::npos, eng.find(" 1.000000E+308\r\n")) << eng;
  for (const std::string& line : records(eng)) {
    // Only records that begin with a space hold a pair of numbers; comments and the motor's
    // heading are passed over. An empty record is passed over too, as line[0] is then the
    // terminating NUL.
    if (line[0] == ';' || line[0] != ' ') continue;
    char* end = nullptr;
    std::strtod(line.c_str(), &end);
    // Goes on from where the time ended, and end moves past the force. If either number cannot be
    // read, end stays before the leftover text and the last check fails. 1e308 itself is finite,
    // being below the largest double, so the absurd sample passes.
    const double F = std::strtod(end, &end);
    EXPECT_TRUE(std::isfinite(F)) << line;
    EXPECT_EQ('\0', *end) << line;
  }
}

}  // namespace

}  // namespace korvel
