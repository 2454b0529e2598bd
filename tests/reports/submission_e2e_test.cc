// The submission folder of the real binary: a firing small enough to work out by hand, its files
// compared whole; --sem-submissao; an earlier folder replaced whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/sha256.h"
#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

const char kDate[] = "SOURCE_DATE_EPOCH=1700000000; export SOURCE_DATE_EPOCH; ";

// 100 Hz, 12 samples: quiet to t = 0.02 s, 12 N, a plateau of 40 N for three samples, 20 N, quiet.
const char kRecord[] =
    "0.00 0\n0.01 0\n0.02 0\n0.03 12\n0.04 40\n0.05 40\n0.06 40\n0.07 20\n0.08 0\n0.09 0\n0.10 0\n"
    "0.11 0\n";

const char kMotor[] =
    "29 diametro\n124 comprimento\n0.045 massa total\n3-5 retardos\nEquipe fabricante\n"
    "'Ana Souza' operador\nC29 estojo\nKNSU propelente\n2026-05-14 data\n14:05:00 hora\n"
    "* altitude\n22.5 temperatura\n0.043 massa final\n* pressao local\nreloadable tipo\n";

CaseFolder small_firing() {
  CaseFolder folder;
  CaseInputs in;
  in.M = "0.002";
  in.tf = "0.11";
  folder.write_inputs(in);
  folder.write("entrada/registro.txt", kRecord);
  folder.write("entrada/korvel_motor.txt", kMotor);
  return folder;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace

// The whole curve runs from the last quiet sample (t = 0.02 s) to the first quiet one after the
// burn (0.08 s): from its start, the points (0.01, 12) (0.02, 40) (0.03, 40) (0.04, 40) (0.05, 20)
// (0.06, 0), fewer than 32, so both .eng files hold all six. Trapezoids from (0, 0): 0.06 + 0.26 +
// 0.4 + 0.4 + 0.3 + 0.1 = 1.52 N.s, class A (1.25 to 2.5). The 5 % level, 2 N, is crossed at
// 0.02 + 0.01 x 2/12 s and at 0.07 + 0.01 x 18/20 = 0.079 s: tq5 = 0.0573333 s; It5 = 1.52 - 1/600
// - 0.001 = 1.5173333 N.s, Fmed5 = 26.46512 N: A26, and 2A26 with the impulse. Isp = 1.52 / (0.002
// x 9.80665) = 77.49843 s. The propellant left at each point of the .rse is 2 g less the share of
// the impulse delivered: 2, 1.921, 1.579, 1.053, 0.526, 0.132, 0 g. The .DAT holds the twelve
// samples and 88 zeros, one second at 100 Hz.
TEST(Submission, ASmallFiringByHand) {
  const CaseFolder folder = small_firing();
  const RunResult r = run_korvel_in(folder.root(), "", kDate);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  const std::vector<std::string> comments = {
      "; Ensaio",
      "; caso teste",
      "",  // what the curve is
      "; data do ensaio: 2026-05-14 14:05:00; avaliado em 14/11/2023 22:13 UTC",
      "; bancada: arquivo registro.txt, operador Ana Souza",
      "; taxa de amostragem: 100 Hz",
      "; It = 1.52 N.s medido no local",
      "; tubeira: garganta 6 mm, saida 20 mm",
      "A26 29 124 3-5 0.002 0.045 Equipe",
      "   0.010 12.000",
      "   0.020 40.000",
      "   0.030 40.000",
      "   0.040 40.000",
      "   0.050 20.000",
      "   0.060 0.000"};
  std::vector<std::string> reduced = comments, complete = comments;
  reduced[2] = "; korvel " KORVEL_VERSION
               ": curva de empuxo do ensaio estatico reduzida a 6 pontos (impulso 0.000 %, "
               "pico 0.000 % do registro completo)";
  complete[2] =
      "; korvel " KORVEL_VERSION ": curva de empuxo do ensaio estatico completa, 6 pontos";
  std::vector<std::string> rse = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<engine-database>",
      "  <engine-list>",
      "    <engine mfg=\"Equipe\" code=\"A26\" Type=\"reloadable\" dia=\"29\" len=\"124\" "
      "initWt=\"45\" propWt=\"2\" delays=\"3,5\" Itot=\"1.52\" avgThrust=\"26.46512\" "
      "peakThrust=\"40\" burn-time=\"0.057333333\" massFrac=\"4.444444\" Isp=\"77.49843\" "
      "throatDia=\"6\" exitDia=\"20\" auto-calc-mass=\"0\" auto-calc-cg=\"0\">",
      "      <comments>Ensaio; caso teste; korvel " KORVEL_VERSION
      ": 7 pontos; m e a massa de propelente restante (g); medido no local</comments>",
      "      <data>"};
  const char* rows[][3] = {{"0", "0", "2.000"},          {"0.010", "12.000", "1.921"},
                           {"0.020", "40.000", "1.579"}, {"0.030", "40.000", "1.053"},
                           {"0.040", "40.000", "0.526"}, {"0.050", "20.000", "0.132"},
                           {"0.060", "0.000", "0.000"}};
  for (const auto& row : rows)
    rse.push_back(std::string("        <eng-data t=\"") + row[0] + "\" f=\"" + row[1] + "\" m=\"" +
                  row[2] + "\" cg=\"62.000\"/>");
  for (const char* end :
       {"      </data>", "    </engine>", "  </engine-list>", "</engine-database>"})
    rse.push_back(end);
  std::vector<std::string> dat = {
      "teste", "Ana Souza", "Equipe", "14:05:00", "05-14-2026", "*", "A26-3-5", "C29", "KNSU",
      // the measures with a point, the counts without: points, rate, test length, averaging
      "2.0", "29.0", "124.0", "45.0", "43.0", "22.5", " 100", "*", "*", "*", "*", "*", "*", "*",
      "*", "*", "100", "1", "1", "100", "*"};
  for (const char* f : {"0", "0", "0", "12", "40", "40", "40", "20", "0", "0", "0", "0"})
    dat.push_back(std::string(f).size() == 1 ? "   0.000" : std::string("  ") + f + ".000");
  for (int k = 12; k < 100; ++k) dat.push_back("   0.000");

  const std::string sub = "resultados/submissao/";
  EXPECT_EQ(crlf(reduced), folder.read(sub + "teste.eng"));
  EXPECT_EQ(crlf(complete), folder.read(sub + "teste_completo.eng"));
  EXPECT_EQ(crlf(rse), folder.read(sub + "teste.rse"));
  EXPECT_EQ(crlf(dat), folder.read(sub + "teste.DAT"));

  // The data sheet's figures, in UTF-8, U empty without a budget.
  const std::string csv = folder.read(sub + "ficha.csv");
  for (const char* row :
       {"grandeza,valor,U,unidade,definicao\r\n",
        "\r\ndesignacao,A26,,,letra da classe e Fmed5 arredondado\r\n",
        "\r\ndesignacao_completa,2A26,,,Itc arredondado e a designa\xC3\xA7\xC3"
        "\xA3o\r\n",
        "\r\nIt,1.52,,N.s,", "\r\nFmed,26.46512,,N,", "\r\nFmax,40,,N,", "\r\ntq5,0.05733333,,s,",
        "\r\nIsp,77.49843,,s,", "\r\nfracao_massica,0.04444444,,,", "\r\nretardo,,,s,",
        "\r\noperador,Ana Souza,,,", "\r\ntemperatura,22.5,,C,"}) {
    SCOPED_TRACE(row);
    EXPECT_NE(std::string::npos, csv.find(row));
  }
  EXPECT_EQ(std::string::npos, csv.find("_nivel_do_mar"));

  // The manifest: every file's SHA-256, the stand file's, the AVISO of each field not given.
  std::vector<std::string> manifest = {"korvel " KORVEL_VERSION,
                                       "data da avaliacao: 14/11/2023 22:13 UTC",
                                       "caso: teste",
                                       "arquivo da bancada: registro.txt (" +
                                           std::to_string(std::string(kRecord).size()) + " bytes)",
                                       "  " + sha256_hex(kRecord),
                                       "opcoes: nenhuma",
                                       "arquivos (SHA-256):"};
  for (const char* name :
       {"teste.eng", "teste_completo.eng", "teste.rse", "teste.DAT", "ficha.txt", "ficha.csv"})
    manifest.push_back("  " + sha256_hex(folder.read(sub + name)) + "  " + name);
  manifest.push_back("AVISO: altitude do local nao informada (./entrada/korvel_motor.txt)");
  manifest.push_back(
      "AVISO: sem a pressao do local (ou a altitude) e o diametro de saida, as figuras nao foram "
      "corrigidas ao nivel do mar");
  manifest.push_back("AVISO: sem o orcamento de incerteza completo, as figuras nao levam U");
  EXPECT_EQ(crlf(manifest), folder.read(sub + "MANIFESTO.txt"));
  const std::string sheet = folder.read(sub + "ficha.txt");
  EXPECT_NE(std::string::npos,
            sheet.find("\r\n AVISO: altitude do local nao informada (./entrada/korvel_motor.txt)"));
}

// --sem-submissao leaves the folder out and every other file as it was.
TEST(Submission, SemSubmissaoLeavesTheFolderOut) {
  const CaseFolder with = small_firing(), without = small_firing();
  ASSERT_EQ(0, run_korvel_in(with.root(), "", kDate).status);
  const RunResult r = run_korvel_in(without.root(), "--sem-submissao", kDate);
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_FALSE(without.exists("resultados/submissao"));
  std::vector<std::string> files = file_tree(with.at("resultados"));
  std::erase_if(files, [](const std::string& n) { return n.starts_with("submissao/"); });
  EXPECT_EQ(files, file_tree(without.at("resultados")));
  for (const std::string& n : files) {
    SCOPED_TRACE(n);
    EXPECT_EQ(with.read("resultados/" + n), without.read("resultados/" + n));
  }
}

// A second run replaces every file of the folder, and a file breaking the library's rules is
// left out with an AVISO naming the rule: 0.00005 kg of propellant is below the least; the
// earlier run's files of that name go too.
TEST(Submission, AFileBreakingARuleIsLeftOutAndNamed) {
  CaseFolder folder = small_firing();
  ASSERT_EQ(0, run_korvel_in(folder.root(), "", kDate).status);
  folder.replace_line("entrada/caso.txt", 5, "0.00005");
  const RunResult r = run_korvel_in(folder.root(), "", kDate);
  ASSERT_EQ(0, r.status) << r.err;
  const std::vector<std::string> files = file_tree(folder.at("resultados/submissao"));
  EXPECT_EQ((std::vector<std::string>{"MANIFESTO.txt", "ficha.csv", "ficha.txt", "teste.DAT"}),
            files);
  const std::string manifest = folder.read("resultados/submissao/MANIFESTO.txt");
  EXPECT_NE(std::string::npos,
            manifest.find("\r\nAVISO: teste.eng nao foi escrito: linha 9: a massa de propelente "
                          "e de pelo menos 0,0001 kg\r\n"));
  EXPECT_NE(std::string::npos, manifest.find("\r\nAVISO: teste_completo.eng nao foi escrito"));
  // The .rse's propWt is 0.05 g, below 0.1.
  EXPECT_NE(std::string::npos, manifest.find("\r\nAVISO: teste.rse nao foi escrito: propWt"));
  EXPECT_EQ(std::string::npos, manifest.find("  teste.eng\r\n"));
  EXPECT_NE(
      std::string::npos,
      r.out.find(" AVISO: resultados/submissao/teste.eng nao foi escrito: linha 9: a massa de "
                 "propelente e de pelo menos 0,0001 kg\r\n"))
      << r.out;
}

}  // namespace korvel
