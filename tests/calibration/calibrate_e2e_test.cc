// korvel calibra on the real binary: a points file in, the .cal and its report out, compared
// whole with what the fit must give by hand; bad points give one line and write nothing.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// Six loads whose residuals from F = 2 + 0.01 x are 0.01 times the fourth orthogonal polynomial
// of six equally spaced points, (1, -3, 2, 2, -3, 1): the line is the least-squares fit of every
// degree, with residual sums of squares 0.0028 over 4, 3 and 2 degrees of freedom, so no higher
// degree improves it (p = 1). z = (x - 1000) / 500, Z'Z = diag(6, 2.8); the loads' uncertainty
// of 0.005 N shifts the centred offset by 0.005 and the slope by 0.
const char kPoints[] =
    "leitura;carga (N);u (N);sentido\n500;7.01;0.005;1\n700;8.97;0.005;1\n900;11.02;0.005;1\n"
    "1100;13.02;0.005;-1\n1300;14.97;0.005;-1\n1500;17.01;0.005;-1\n";

// clang-format off
const std::vector<std::string> kReport = {
    "#",
    "#  Calibra\xE7\xE3" "o da c\xE9" "lula de carga do programa KORVEL, vers\xE3" "o " KORVEL_VERSION,
    "#",
    "#  Pontos  = pontos.csv",
    "#",
    "#  Arquivo = pontos.cal",
    "#",
    "",
    "",
    " ---------- AJUSTE DOS POLIN\xD4" "MIOS ----------",
    "",
    "",
    "   pontos = 6; leituras de  5.000000E+02 a  1.500000E+03",
    "   cargas de  7.010000E+00 a  1.701000E+01 N (N no arquivo de pontos)",
    "",
    "   grau  desvio residual (N)  graus de liberdade  p do teste F contra graus maiores",
    "      1         2.645751E-02                   4                              1.000",  // sqrt(0.0028 / 4)
    "      2         3.055050E-02                   3                              1.000",  // sqrt(0.0028 / 3)
    "      3         3.741657E-02                   2                                   -",  // sqrt(0.0028 / 2)
    "",
    "   grau escolhido = 1: o menor grau que nenhum grau maior melhora a 5 % (teste F)",
    "",
    "",
    " ---------- CALIBRA\xC7\xC3" "O ----------",
    "",
    "",
    "   F = soma de ci x^i (N, x a leitura)",
    "",
    "   c0 =   2.00000000E+00",
    "   c1 =   1.00000000E-02",
    "",
    "   desvio_residual = desvio residual do ajuste (N) =    2.645751E-02",
    "",
    "   limite_inferior = 2.4 desvios residuais, a menor for\xE7" "a calibrada (N) =    6.349803E-02",
    "",
    "   histerese: nenhuma carga lida na subida e na descida",
    "",
    "",
    " ---------- PONTOS ----------",
    "",
    "",
    "   linha        leitura      carga (N)     ajuste (N)    res\xED" "duo (N)  sentido",
    "       2   5.000000E+02   7.010000E+00   7.000000E+00   1.000000E-02   subida",
    "       3   7.000000E+02   8.970000E+00   9.000000E+00  -3.000000E-02   subida",
    "       4   9.000000E+02   1.102000E+01   1.100000E+01   2.000000E-02   subida",
    "       5   1.100000E+03   1.302000E+01   1.300000E+01   2.000000E-02  descida",
    "       6   1.300000E+03   1.497000E+01   1.500000E+01  -3.000000E-02  descida",
    "       7   1.500000E+03   1.701000E+01   1.700000E+01   1.000000E-02  descida",
};

// The .cal: keys and texts as they stand, numbers by hand (the fit's last bits may differ).
const std::vector<std::string> kCal = {
    "# korvel calibra: calibracao da celula de carga, F = soma ci x^i",
    "# pontos de pontos.csv",
    "versao = 1",
    "grau = 1",
    "coeficientes = 2 0.01",
    "pontos = 6",
    "leitura_minima = 500",
    "leitura_maxima = 1500",
    "carga_minima = 7.01",
    "carga_maxima = 17.01",
    "desvio_residual = 0.026457513110645906",
    "graus_de_liberdade = 4",
    "limite_inferior = 0.063498031465550175",
    "centro = 1000",
    "escala = 500",
    "coeficientes_centrados = 12 5",
    "covariancia_centrada = 1.1666666666666667e-04 0 0 2.5e-04",
    "u_cargas_centrado = 0.005 0",
};
// clang-format on

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t k = 0;
  while (k < line.size()) {
    const std::size_t end = std::min(line.find(' ', k), line.size());
    if (end > k) out.push_back(line.substr(k, end - k));
    k = end + 1;
  }
  return out;
}

// The line of the .cal against the expected one: each word the same, or a number within 1e-9 of
// the expected, relative to the largest number of the line.
void expect_cal_line(const std::string& want, const std::string& got) {
  const std::vector<std::string> w = words(want), g = words(got);
  ASSERT_EQ(w.size(), g.size()) << got;
  double scale = 0;
  std::vector<double> numbers(w.size(), NAN);
  for (std::size_t k = 0; k < w.size(); ++k) {
    double x;
    const auto r = std::from_chars(w[k].data(), w[k].data() + w[k].size(), x);
    if (r.ec == std::errc() && r.ptr == w[k].data() + w[k].size() && want[0] != '#') {
      numbers[k] = x;
      scale = std::max(scale, std::fabs(x));
    }
  }
  for (std::size_t k = 0; k < w.size(); ++k) {
    if (std::isnan(numbers[k])) {
      EXPECT_EQ(w[k], g[k]) << got;
    } else {
      EXPECT_NEAR(numbers[k], std::stod(g[k]), 1e-9 * scale) << got;
    }
  }
}

std::string ascii(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (static_cast<unsigned char>(c)) {
      case 0xE7:
        out += 'c';
        break;
      case 0xE3:
      case 0xE1:
        out += 'a';
        break;
      case 0xE9:
        out += 'e';
        break;
      case 0xED:
        out += 'i';
        break;
      case 0xC7:
        out += 'C';
        break;
      case 0xC3:
        out += 'A';
        break;
      case 0xD4:
        out += 'O';
        break;
      default:
        out += c;
    }
  }
  return out;
}

TEST(CalibrateRun, TheCalAndItsReportWhole) {
  CaseFolder dir = CaseFolder::bare();
  dir.write("pontos.csv", kPoints);
  const RunResult o = run_korvel_in(dir.root(), "calibra pontos.csv");
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.err);
  std::string report;
  for (const std::string& line : kReport) report += line + "\r\n";
  EXPECT_EQ(report, dir.read("pontos_calibracao.txt"));
  const std::vector<std::string> cal = records(dir.read("pontos.cal"));
  ASSERT_EQ(kCal.size(), cal.size());
  for (std::size_t k = 0; k < cal.size(); ++k) expect_cal_line(kCal[k], cal[k]);
  std::string console;
  for (const std::string& line : kReport) console += ascii(line) + "\n";
  console += "\nkorvel calibra: pontos.csv -> pontos.cal\n  relatorio: pontos_calibracao.txt\n";
  EXPECT_EQ(console, o.out);
}

// --saida names the .cal; --grau keeps the degree asked for and says so.
TEST(CalibrateRun, DegreeAndNameAskedFor) {
  CaseFolder dir = CaseFolder::bare();
  dir.write("pontos.csv", kPoints);
  fs::create_directory(dir.at("cal"));
  const RunResult o =
      run_korvel_in(dir.root(), "calibra pontos.csv --grau 2 --saida cal/celula.cal");
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_NE(std::string::npos, dir.read("cal/celula.cal").find("\r\ngrau = 2\r\n"));
  EXPECT_NE(std::string::npos,
            dir.read("cal/celula_calibracao.txt").find("\r\n   grau = 2, pedido por --grau\r\n"));
}

// One load 1 N off at the middle of five equally spaced: the line keeps its slope and rises by
// 1/5 N, so that point's residual is 0.8 N, 2 % of the range 10 .. 50 N: written, with an AVISO
// in the report and on the console.
TEST(CalibrateRun, AResidualPastOnePercentIsWarnedOf) {
  CaseFolder dir = CaseFolder::bare();
  dir.write("pontos.csv", "leitura;carga (N)\n100;10\n200;20\n300;31\n400;40\n500;50\n");
  const RunResult o = run_korvel_in(dir.root(), "calibra pontos.csv --grau 1");
  ASSERT_EQ(0, o.status) << o.err;
  const std::string warning =
      " o maior res\xED"
      "duo, na linha 4, \xE9"
      " de   8.0000E-01 N, 2 % "
      "da faixa das cargas: confira as leituras e as cargas\r\n";
  EXPECT_NE(std::string::npos, dir.read("pontos_calibracao.txt").find("\r\n   AVISO:" + warning));
  EXPECT_NE(std::string::npos,
            o.out.find("\n   AVISO: o maior residuo, na linha 4, e de   8.0000E-01 N, 2 % da faixa "
                       "das cargas: confira as leituras e as cargas\n"))
      << o.out;
}

// Readings 1 off, one way loading and the other unloading, at the loads 10 and 30 N: the line
// has the slope 1000 / 10001 (sums of the centred products over the squares, 4000 over
// 4 (10000 + 1)), and at each load the unloading residual lies 2 readings' worth of it below the
// loading one: the hysteresis is -2000 / 10001 N, reported by its size and its way.
TEST(CalibrateRun, TheHysteresisBySizeAndWay) {
  CaseFolder dir = CaseFolder::bare();
  dir.write("pontos.csv", "leitura;carga (N);sentido\n99;10;1\n299;30;1\n301;30;-1\n101;10;-1\n");
  const RunResult o = run_korvel_in(dir.root(), "calibra pontos.csv --grau 1");
  ASSERT_EQ(0, o.status) << o.err;
  // clang-format off
  EXPECT_NE(std::string::npos,
            dir.read("pontos_calibracao.txt")
                .find("\r\n   histerese = maior diferen\xE7" "a entre descarga e carga numa mesma "
                      "carga (N) =    1.999800E-01 (descarga abaixo da carga)\r\n"));
  // clang-format on
  const std::string cal = dir.read("pontos.cal");
  const std::size_t at = cal.find("\r\nhisterese = ");
  ASSERT_NE(std::string::npos, at);
  EXPECT_NEAR(-2000.0 / 10001, std::stod(cal.substr(at + 14)), 1e-12);
}

TEST(CalibrateRun, BadPointsWriteNothing) {
  struct Case {
    const char* what;
    std::string points;
    const char* args;
    const char* said;
  };
  const Case cases[] = {
      {"two points", "leitura;carga (N)\n1;2\n3;4\n", "",
       "ERRO: pontos.csv: a calibracao pede pelo menos 3 pontos (ha 2)"},
      {"one reading", "leitura;carga (N)\n5;1\n5;2\n5;3\n", "",
       "ERRO: pontos.csv: todas as leituras sao iguais"},
      {"a turning parabola", "leitura;carga (N)\n-2;4\n-1;1\n0;0\n1;1\n2;4\n", " --grau 2",
       "ERRO: pontos.csv: o ajuste de grau 2 nao e monotono entre as leituras -2 e 2"},
      {"a nan", "leitura;carga (N)\n1;1\nnan;2\n3;3\n4;4\n", "",
       "ERRO: pontos.csv, linha 3: ponto com um campo vazio, um nan"},
      {"no unit", "leitura;carga\n1;1\n2;2\n3;3\n", "",
       "ERRO: pontos.csv, linha 1: o nome da coluna das cargas deve dizer a unidade"},
      // Loads all the same: no calibration, however the readings differ.
      {"every load equal", "leitura;carga (N)\n100;5\n200;5\n300;5\n", "",
       "ERRO: pontos.csv: todas as cargas sao iguais (5 N): a calibracao pede cargas diferentes (confira o separador decimal)"},
      // Loads 20 and 30 swapped: the line 30 + 9 (x - 300) / 100 leaves -10 N, a quarter of the
      // range 10 .. 50 N, at the third point.
      {"loads out of order", "leitura;carga (N)\n100;10\n200;30\n300;20\n400;40\n500;50\n",
       " --grau 1",
       "ERRO: pontos.csv, linha 4: o ajuste deixa nesta linha um residuo de -10 N, 25 % da faixa das cargas: confira as leituras e as cargas"},
      {"a reading typed as 1e308", "leitura;carga (N)\n100;10\n200;20\n300;30\n1e308;40\n500;50\n",
       "", "ERRO: pontos.csv: o ajuste nao deu numeros finitos"},
      {"a device for the .cal", std::string(kPoints), " --saida /dev/null",
       "ERRO: /dev/null: nao e um arquivo comum (use --saida ARQ.cal)"},
      {"a folder for the .cal", std::string(kPoints), " --saida .",
       "ERRO: .: nao e um arquivo comum (use --saida ARQ.cal)"},
      {"the .cal over the points", std::string(kPoints), " --saida pontos.csv",
       "ERRO: pontos.csv: e o proprio arquivo de pontos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder dir = CaseFolder::bare();
    dir.write("pontos.csv", c.points);
    const RunResult o = run_korvel_in(dir.root(), std::string("calibra pontos.csv") + c.args);
    EXPECT_EQ(1, o.status);
    EXPECT_EQ(0u, o.err.find(c.said)) << o.err;
    EXPECT_EQ(1, std::count(o.err.begin(), o.err.end(), '\n')) << o.err;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir.root()))
      files.push_back(e.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"pontos.csv"}, files);
    EXPECT_EQ(c.points, dir.read("pontos.csv"));
  }
  const RunResult none = run_korvel_in(CaseFolder::bare().root(), "calibra nenhum.csv");
  EXPECT_EQ(1, none.status);
  EXPECT_EQ(0u, none.err.find("ERRO: nenhum.csv: arquivo inexistente")) << none.err;
}

}  // namespace

}  // namespace korvel
