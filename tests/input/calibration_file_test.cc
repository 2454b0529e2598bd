/*
 * Checks the text form of a force calibration and its use on raw readings. One quadratic, held
 * both in the readings and in a centred variable, feeds most of the tests: it is written to text
 * and parsed back, its text is altered to see which message the parser throws, and it converts a
 * vector of readings in place, the resulting counts then going into the warning text. The
 * fixture's numbers have to agree with one another, because the parser cross-checks them and
 * refuses a set that does not fit.
 */
#include "input/calibration_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"

namespace korvel {

namespace {

// F = 1 + 0.002 x + 1e-7 x^2 over the readings 0 .. 2000 (centro 1000, escala 1000, so
// F = 3.1 + 2.2 z + 0.1 z^2).
Calibration quadratic() {
  Calibration c;
  c.grau = 2;
  c.c = {1, 0.002, 1e-7};
  c.centro = 1000;
  c.escala = 1000;
  c.a = {3.1, 2.2, 0.1};
  const double r = (0.1 + 0.2) * 1e-6;  // a number without a short form
  // Three by three, row after row, and symmetric: r stands at (0,1) and (1,0). Its correlation is
  // 3e-7 / sqrt(1e-6 * 4e-6) = 0.15; a value above 1 would be refused on parsing.
  c.cov = {1e-6, r, -2e-9, r, 4e-6, 1e-300, -2e-9, 1e-300, 9e-6};
  c.u_cargas = {1.5e-3, -7e-4, 0};
  c.desvio_residual = 0.012345678901234567;
  // The 11 points less the 3 coefficients of a quadratic; changing pontos or grau means changing
  // this too, or the parser refuses the text.
  c.graus_de_liberdade = 8;
  c.limite_inferior = 2.4 * c.desvio_residual;
  c.pontos = 11;
  c.leitura_minima = 0;
  c.leitura_maxima = 2000;
  c.carga_minima = -0.0;
  c.carga_maxima = 4.4;
  c.histerese_medida = true;
  c.histerese = -0.03125;
  return c;
}

// The doubles are compared exactly, not within a tolerance, so the text must carry enough digits
// to give back the same value. The checks don't stop at the first difference: one run shows all
// the fields that differ.
void expect_same(const Calibration& a, const Calibration& b) {
  EXPECT_EQ(a.grau, b.grau);
  EXPECT_EQ(a.c, b.c);
  EXPECT_EQ(a.centro, b.centro);
  EXPECT_EQ(a.escala, b.escala);
  EXPECT_EQ(a.a, b.a);
  EXPECT_EQ(a.cov, b.cov);
  EXPECT_EQ(a.u_cargas, b.u_cargas);
  EXPECT_EQ(a.desvio_residual, b.desvio_residual);
  EXPECT_EQ(a.graus_de_liberdade, b.graus_de_liberdade);
  EXPECT_EQ(a.limite_inferior, b.limite_inferior);
  EXPECT_EQ(a.pontos, b.pontos);
  EXPECT_EQ(a.leitura_minima, b.leitura_minima);
  EXPECT_EQ(a.leitura_maxima, b.leitura_maxima);
  EXPECT_EQ(a.carga_minima, b.carga_minima);
  EXPECT_EQ(a.carga_maxima, b.carga_maxima);
  EXPECT_EQ(a.histerese_medida, b.histerese_medida);
  EXPECT_EQ(a.histerese, b.histerese);
}

TEST(CalibrationFile, WrittenAndReadBackWhole) {
  Calibration c = quadratic();
  expect_same(c, parse_calibration(calibration_text(c, "pontos \xE7.csv"), "c.cal"));
  // Without a measured hysteresis its key is left out of the text, so the value is set to the 0
  // that parsing gives back; the emptied u_cargas is likewise left out.
  c.histerese_medida = false;
  c.histerese = 0;
  c.u_cargas.clear();
  const std::string text = calibration_text(c, "p.csv");
  EXPECT_EQ(std::string::npos, text.find("histerese"));
  EXPECT_EQ(std::string::npos, text.find("u_cargas_centrado"));
  expect_same(c, parse_calibration(text, "c.cal"));
  // The byte E7 in the source name must not reach the file. The range test rejects it whether char
  // is signed (negative, below the blank) or unsigned (above 7E).
  for (char ch : calibration_text(quadratic(), "pontos \xE7.csv"))
    EXPECT_TRUE(ch == '\r' || ch == '\n' || (ch >= ' ' && ch < 0x7F)) << static_cast<int>(ch);
}

// A file by hand: LF line ends, comments, blanks around the sign, keys in another order.
TEST(CalibrationFile, ReadsAFileWrittenByHand) {
  // The values still have to be consistent: with z = (x - 5) / 5, 2.5 + 2.5 z is 0.5 x, and 3
  // points less 2 coefficients leave 1 degree of freedom.
  const std::string text =
      "# celula 2, 2024\n\nversao=1\n  grau = 1\ncentro = 5\nescala = 5\n"
      "coeficientes = 0 0.5\ncoeficientes_centrados = 2.5 2.5\n"
      "covariancia_centrada = 1e-4 0 0 2e-4\npontos = 3\nleitura_minima = 0\n"
      "leitura_maxima = 10\ncarga_minima = 0\ncarga_maxima = 5\ndesvio_residual = 0.01\n"
      "graus_de_liberdade = 1\nlimite_inferior = 0.024\n";
  const Calibration c = parse_calibration(text, "c.cal");
  EXPECT_EQ(1, c.grau);
  EXPECT_EQ((std::vector<double>{0, 0.5}), c.c);
  EXPECT_TRUE(c.u_cargas.empty());
  EXPECT_FALSE(c.histerese_medida);
}

TEST(CalibrationFile, FaultsNameTheLine) {
  const std::string good = calibration_text(quadratic(), "p.csv");
  // Swaps the whole line of a key and keeps its CR LF, so the line numbers in the messages hold.
  // The key must be one that the good text contains: otherwise both searches give npos and the
  // last substr throws out_of_range.
  auto with = [&](const std::string& key, const std::string& line) {
    const std::size_t at = good.find(key + " = ");
    const std::size_t end = good.find("\r\n", at);
    return good.substr(0, at) + line + good.substr(end);
  };
  // A comment takes the line's place instead of deleting it, which leaves the numbering of the
  // following lines as it was.
  auto without = [&](const std::string& key) { return with(key, "# removida"); };
  struct Case {
    std::string text;
    const char* said;
  };
  // Some refusals rest on arithmetic. The centred set 0 1 1 has slope 1 + 2 z, which changes sign
  // at z = -0.5, the reading 500, inside the range. A covariance of 3e-6 between variances 1e-6
  // and 4e-6 is a correlation of 3e-6 / 2e-6 = 1.5.
  const Case cases[] = {
      {with("versao", "versao = 2"),
       "c.cal, linha 3: versao 2 do arquivo de calibracao; este korvel le a versao 1"},
      {without("versao"), "c.cal: falta a chave versao"},
      {"", "falta a chave versao"},
      {without("covariancia_centrada"), "falta a chave covariancia_centrada"},
      {good + "cor = azul\r\n", "chave desconhecida \"cor\""},
      {good + "grau = 2\r\n", "a chave grau se repete"},
      {with("grau", "grau 2"), "linha 4: valor ilegivel \"grau 2\" (uma linha chave = valor)"},
      {with("grau", "grau = 2.0"), "linha 4: a chave grau pede um numero inteiro"},
      {with("grau", "grau = 4"), "o grau deve ser 1, 2 ou 3"},
      {with("coeficientes", "coeficientes = 1 0.002"), "a chave coeficientes pede 3 numeros"},
      {with("centro", "centro = nan"), "valor ilegivel \"nan\" (um numero finito)"},
      {with("centro", "centro = 1e999"), "valor ilegivel \"1e999\""},
      {with("centro", "centro ="), "a chave centro esta sem valor"},
      {with("escala", "escala = 0"), "a escala deve ser positiva"},
      {with("leitura_maxima", "leitura_maxima = -1"), "leitura_maxima deve ser maior"},
      {with("graus_de_liberdade", "graus_de_liberdade = 7"), "nao combinam com o grau"},
      {with("coeficientes_centrados", "coeficientes_centrados = 0 1 1"),
       "o polinomio nao e monotono entre leitura_minima e leitura_maxima"},
      {with("covariancia_centrada", "covariancia_centrada = -1 0 0 0 1 0 0 0 1"),
       "variancia negativa"},
      // The force from one set and its uncertainty from the other must be of one polynomial:
      // at the reading 0 (z = -1) the centred set 4.1 2.2 0.1 gives 2 N where F(0) = 1 N.
      {with("coeficientes_centrados", "coeficientes_centrados = 4.1 2.2 0.1"),
       "c.cal, linha 17: coeficientes e coeficientes_centrados nao sao o mesmo polinomio: na "
       "leitura 0 dao 1 N e 2 N"},
      {with("covariancia_centrada", "covariancia_centrada = 1e300 0 0 0 4e-6 0 0 0 9e-6"),
       "c.cal, linha 18: a covariancia_centrada da ao coeficiente 0 uma incerteza de 1e+150 N, "
       "maior que a faixa das cargas (4.4 N): nao e a de um ajuste"},
      {with("covariancia_centrada", "covariancia_centrada = 1e-6 1e-6 0 0 4e-6 0 0 0 9e-6"),
       "a covariancia_centrada nao e simetrica ou tem uma correlacao maior que 1 (termos 1, 0)"},
      {with("covariancia_centrada", "covariancia_centrada = 1e-6 3e-6 0 3e-6 4e-6 0 0 0 9e-6"),
       "a covariancia_centrada nao e simetrica ou tem uma correlacao maior que 1 (termos 1, 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    try {
      parse_calibration(c.text, "c.cal");
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      // A fragment is enough to match, so a case spells out the file and line only where these are
      // part of what it checks.
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.said)) << e.what();
    }
  }
}

// Readings 0 .. 2000: more than 10 % of the range (200) outside is -200.5 or 2200.5; the
// conversion is the polynomial in the readings.
TEST(CalibrationFile, ConversionCountsReadingsOutsideTheRange) {
  const Calibration c = quadratic();
  // The limits themselves, -200 and 2200, are not counted, and neither is the NaN, which stays
  // NaN.
  std::vector<double> x = {0, -200, -200.5, 1000, 2200, 2200.5, 2600, NAN};
  const CalibratedRange r = convert_readings(c, x);
  EXPECT_EQ(1, r.below);
  EXPECT_EQ(2, r.above);
  EXPECT_EQ(6, r.farthest);
  // The raw reading, 600 beyond the range, although x[6] holds a force by now; farthest is its
  // index.
  EXPECT_EQ(2600, r.farthest_reading);
  EXPECT_EQ(1, x[0]);
  EXPECT_EQ(1 + 0.002 * 1000 + 1e-7 * 1000 * 1000, x[3]);
  EXPECT_TRUE(std::isnan(x[7]));
  EXPECT_EQ(
      "AVISO: 3 leituras fora da faixa calibrada (0 a 2000) por mais de 10 % dela (1 abaixo, 2 "
      "acima); a mais distante = 2600",
      range_warning(c, r));
  std::vector<double> inside = {-200, 2200};
  EXPECT_EQ("", range_warning(c, convert_readings(c, inside)));
}

}  // namespace

}  // namespace korvel
