#include "input/uncertainty_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "input/calibration_file.h"
#include "support/case_folder.h"

namespace korvel {

namespace {

UncertaintyInputs some_values() {
  UncertaintyInputs v;
  v.ruido = 0.1 + 0.2;
  v.rho = -0.875;
  v.tara = -1234.5678901234567;
  v.u_tara = 1e-300;
  v.resolucao = 0.0098066500000000004;
  v.relogio = 50;
  v.u_massa = 0;
  v.u_carga = 0.25;
  v.arquivo_cal = "c\xE9lula d'ontem.cal";
  return v;
}

// What the writer writes, the reader reads back: every double and the name.
TEST(UncertaintyFile, WrittenAndReadBack) {
  CaseFolder dir = CaseFolder::bare();
  const UncertaintyInputs v = some_values();
  const std::string path = dir.at("korvel_incerteza.txt").string();
  write_uncertainty_file(path, v);
  const UncertaintyInputs back = read_uncertainty_values(path);
  EXPECT_EQ(v.ruido, back.ruido);
  EXPECT_EQ(v.rho, back.rho);
  EXPECT_EQ(v.tara, back.tara);
  EXPECT_EQ(v.u_tara, back.u_tara);
  EXPECT_EQ(v.resolucao, back.resolucao);
  EXPECT_EQ(v.relogio, back.relogio);
  EXPECT_EQ(v.u_massa, back.u_massa);
  EXPECT_EQ(v.u_carga, back.u_carga);
  EXPECT_EQ(v.arquivo_cal, back.arquivo_cal);
  // One value per line, its comment after it, in the order the HTML report reads them.
  const std::vector<std::string> lines = records(dir.read("korvel_incerteza.txt"));
  ASSERT_EQ(9u, lines.size());
  EXPECT_EQ("0.30000000000000004  ruido - desvio padrao do ruido da linha de base (N)", lines[0]);
  EXPECT_EQ("-0.875               rho - autocorrelacao do ruido entre amostras vizinhas", lines[1]);
  EXPECT_EQ(0u, lines[8].find("'c\xE9lula d''ontem.cal'"));
}

// A value not known is written 'nao informada' and read back as NaN, distinct from a 0; the
// stand file's clock follows on lines 10 to 14, and a file written before it (nine lines) reads
// with the clock not known.
TEST(UncertaintyFile, WhatIsNotKnownIsNotZero) {
  CaseFolder dir = CaseFolder::bare();
  UncertaintyInputs v = some_values();
  v.ruido = v.rho = v.u_tara = v.relogio = v.u_carga = NAN;
  v.u_massa = 0;
  v.taxa_mediana = 80;
  v.taxa_minima = 1 / 0.0175;
  v.taxa_desvio = 20.5;
  v.lacunas = 3;
  v.maior_lacuna = 0.25;
  const std::string path = dir.at("korvel_incerteza.txt").string();
  write_uncertainty_file(path, v);
  const std::vector<std::string> lines = records(dir.read("korvel_incerteza.txt"));
  ASSERT_EQ(14u, lines.size());
  for (std::size_t k : {0u, 1u, 3u, 5u, 7u}) EXPECT_EQ(0u, lines[k].rfind("'nao informada'", 0));
  EXPECT_EQ(0u, lines[6].rfind("0 ", 0));
  EXPECT_EQ(0u, lines[12].rfind("3 ", 0));
  const UncertaintyInputs back = read_uncertainty_values(path);
  for (double x : {back.ruido, back.rho, back.u_tara, back.relogio, back.u_carga})
    EXPECT_TRUE(std::isnan(x));
  EXPECT_EQ(0, back.u_massa);
  EXPECT_EQ(v.resolucao, back.resolucao);
  EXPECT_EQ(v.taxa_mediana, back.taxa_mediana);
  EXPECT_EQ(v.taxa_minima, back.taxa_minima);
  EXPECT_EQ(v.taxa_desvio, back.taxa_desvio);
  EXPECT_EQ(3, back.lacunas);
  EXPECT_EQ(0.25, back.maior_lacuna);
  // The older file: the nine lines alone.
  std::string older;
  for (std::size_t k = 0; k < 9; ++k) older += lines[k] + "\r\n";
  dir.write("velho.txt", older);
  const UncertaintyInputs old = read_uncertainty_values(dir.at("velho.txt").string());
  EXPECT_EQ(v.arquivo_cal, old.arquivo_cal);
  EXPECT_TRUE(std::isnan(old.taxa_mediana) && std::isnan(old.taxa_minima));
  EXPECT_EQ(-1, old.lacunas);
}

TEST(UncertaintyFile, FaultsNameTheLine) {
  struct Case {
    int line;
    const char* value;
    const char* said;
  };
  const Case cases[] = {
      {1, "-0.1", "linha 1: o desvio padrao do ruido nao pode ser negativo"},
      {2, "1", "linha 2: a autocorrelacao do ruido deve estar entre -1 e 1"},
      {2, "-1", "linha 2: a autocorrelacao"},
      {3, "zero", "linha 3: valor ilegivel \"zero\""},
      {4, "-1e-9", "linha 4: a incerteza da tara nao pode ser negativo"},
      {6, "nan", "linha 6: valor ilegivel \"nan\""},
      {8, "-2", "linha 8: a incerteza da escala"},
      {3, "'nao informada'", "linha 3: valor ilegivel"},  // the tare subtracted is always known
      {11, "-3", "linha 11: a taxa mais baixa da origem nao pode ser negativo"},
      {13, "2.5", "linha 13: o numero de lacunas da origem deve ser inteiro"},
      // Values no stand has, which would make the budget infinite or meaningless.
      {1, "1e308", "linha 1: o desvio padrao do ruido passa de 1000000000000"},
      {3, "1e300", "linha 3: a tara deve ser um numero finito"},
      {6, "1e200", "linha 6: a incerteza do relogio passa de 1000000"},
      {7, "2e9", "linha 7: a incerteza da massa passa de 1000000000"},
      {8, "101", "linha 8: a incerteza da escala passa de 100"},
  };
  UncertaintyInputs with_clock = some_values();
  with_clock.taxa_mediana = with_clock.taxa_minima = 80;
  with_clock.taxa_desvio = with_clock.maior_lacuna = 0;
  with_clock.lacunas = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    CaseFolder dir = CaseFolder::bare();
    dir.write("i.txt", uncertainty_file_text(with_clock));
    dir.replace_line("i.txt", c.line, c.value);
    try {
      read_uncertainty_values(dir.at("i.txt").string());
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.said)) << e.what();
    }
  }
  CaseFolder dir = CaseFolder::bare();
  dir.write("i.txt", "0.1\n0.5\n0\n0.01\n");
  EXPECT_THROW(read_uncertainty_values(dir.at("i.txt").string()), FileError);
}

// In a case folder: no file, no budget; a file that names a .cal reads it, and one that names a
// missing .cal stops the run naming it.
TEST(UncertaintyFile, TheRunReadsItAndItsCalibration) {
  CaseFolder dir;
  InFolder here(dir);
  korvel::Run run;
  read_uncertainty_file(run);
  EXPECT_FALSE(run.unc_in.given);
  UncertaintyInputs v = some_values();
  v.arquivo_cal = "celula.cal";
  dir.write("entrada/korvel_incerteza.txt", uncertainty_file_text(v));
  try {
    read_uncertainty_file(run);
    ADD_FAILURE() << "accepted";
  } catch (const FileError& e) {
    EXPECT_EQ(0u, std::string(e.what()).find("ERRO: ./entrada/celula.cal: arquivo inexistente"))
        << e.what();
  }
  Calibration c;
  c.grau = 1;
  c.c = {0, 2};
  c.centro = 5;
  c.escala = 5;
  c.a = {10, 10};
  c.cov = {1e-4, 0, 0, 1e-4};
  c.pontos = 3;
  c.graus_de_liberdade = 1;
  c.leitura_maxima = 10;
  c.carga_maxima = 20;
  dir.write("entrada/celula.cal", calibration_text(c, "p.csv"));
  read_uncertainty_file(run);
  EXPECT_TRUE(run.unc_in.given);
  EXPECT_TRUE(run.unc_in.calibrated);
  EXPECT_EQ((std::vector<double>{10, 10}), run.unc_in.cal.a);
  EXPECT_EQ(50, run.unc_in.relogio);
}

}  // namespace

}  // namespace korvel
