// The notes korvel importar leaves beside the record, by the real binary: a counts record
// converted by a .cal (and the budget it gives), the uncertainty file of a record without a
// baseline, the grain's mass, the refusals, and the user's own notes kept or replaced.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "input/grain_file.h"
#include "support/case_folder.h"
#include "support/counts_cell.h"
#include "support/run_binary.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

std::string g17(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// The cell's calibration points.
std::string calibration_points() {
  std::string text = "leitura (contagens),carga (N)\n";
  for (int k = 0; k < kCalibrationSteps; ++k)
    text += g17(calibration_reading(k)) + "," + g17(calibration_load(k)) + "\n";
  return text;
}

std::string stand_file(const std::string& header, const std::vector<double>& values) {
  std::string text = header + "\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += g17(static_cast<double>(i) / 1000) + "," + g17(values[i]) + "\n";
  return text;
}

std::string six_digits(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

// The numbers of the line "key = ..." of a .cal.
std::vector<double> cal_numbers(const std::string& cal, const std::string& key) {
  std::vector<double> v;
  for (const std::string& r : records(cal)) {
    if (r.rfind(key + " = ", 0) != 0) continue;
    std::istringstream in(r.substr(key.size() + 3));
    for (double x; in >> x;) v.push_back(x);
  }
  return v;
}

// The field of a CSV row that begins with prefix.
std::string csv_field(const std::string& csv, const std::string& prefix, int field) {
  for (const std::string& r : records(csv)) {
    if (r.rfind(prefix, 0) != 0) continue;
    std::istringstream in(r);
    std::string cell;
    for (int k = 0; k <= field; ++k) std::getline(in, cell, ',');
    return cell;
  }
  ADD_FAILURE() << "no row " << prefix;
  return "";
}

// The first value of line n (1-based) of an input file.
double value_on_line(const std::string& text, std::size_t n) {
  return std::stod(records(text).at(n - 1));
}

// A counts record imported with --calibracao gives the impulse of the same record converted by
// hand with the coefficients of the .cal (F = sum ci x^i) and imported in N, to 1e-9; the
// calibrated folder's budget has the calibration's sources, the hand-converted one the scale's.
TEST(ImportNotes, ACountsRecordThroughItsCalGivesTheImpulseConvertedByHand) {
  CaseFolder here = CaseFolder::bare();
  here.write("pontos.csv", calibration_points());
  const RunResult fit = run_korvel_in(here.root(), "calibra pontos.csv --saida celula.cal");
  ASSERT_EQ(0, fit.status) << fit.err;
  const std::string cal = here.read("celula.cal");
  const std::vector<double> c = cal_numbers(cal, "coeficientes");
  ASSERT_LE(3u, c.size()) << cal;  // the bend asks for degree 2 at least
  const std::vector<double> counts = counts_record();
  std::vector<double> newtons;
  for (double x : counts) {
    double sum = 0, power = 1;
    for (double ci : c) sum += ci * power, power *= x;
    newtons.push_back(sum);
  }
  here.write("contagens.csv", stand_file("t,forca_adc", counts));
  here.write("newtons.csv", stand_file("t,F (N)", newtons));
  const char* common = " --massa 150 --garganta 0.008 --sem-graficos --incerteza-relogio 50";
  const RunResult calibrated = run_korvel_in(
      here.root(),
      std::string("importar contagens.csv --pasta a --calibracao celula.cal") + common);
  ASSERT_EQ(0, calibrated.status) << calibrated.err;
  EXPECT_EQ(std::string::npos, calibrated.out.find("AVISO")) << calibrated.out;
  const RunResult by_hand = run_korvel_in(
      here.root(), std::string("importar newtons.csv --pasta b --incerteza-carga 0.2") + common);
  ASSERT_EQ(0, by_hand.status) << by_hand.err;
  EXPECT_EQ(cal, here.read("a/entrada/contagens.cal"));
  EXPECT_FALSE(here.exists("b/entrada/newtons.cal"));
  const std::string notes = here.read("a/entrada/korvel_incerteza.txt");
  EXPECT_EQ(0u, records(notes).at(8).rfind("'contagens.cal'", 0)) << notes;
  EXPECT_EQ(0u, records(here.read("b/entrada/korvel_incerteza.txt")).at(8).rfind("''", 0));
  for (const char* folder : {"a", "b"}) ASSERT_EQ(0, run_korvel_in(here.at(folder)).status);
  const std::string budget_a = here.read("a/resultados/contagens_incerteza.csv");
  const std::string budget_b = here.read("b/resultados/newtons_incerteza.csv");
  const double It = std::stod(csv_field(budget_b, "Itc,combinada,", 2));
  EXPECT_NEAR(It, std::stod(csv_field(budget_a, "Itc,combinada,", 2)), 1e-9 * It);
  // 300 N of a half sine over 1.8 s: 2 * 300 * 1.8 / pi N.s, within the cell's fit.
  EXPECT_NEAR(2 * 300 * 1.8 / std::numbers::pi, It, 0.5);
  EXPECT_NE("", csv_field(budget_a, "Itc,calibracao,", 4));
  EXPECT_NE("", csv_field(budget_b, "Itc,escala,", 4));
  // The same noise and clock reach both budgets; the tare is the same force.
  const std::string notes_b = here.read("b/entrada/korvel_incerteza.txt");
  for (std::size_t line : {1u, 2u, 3u, 4u, 6u})
    EXPECT_NEAR(value_on_line(notes_b, line), value_on_line(notes, line), 1e-9) << line;
}

// Readings far outside the calibrated range are told on the console and in the report, and still
// converted; a .cal that is not one, a curve already in N and a missing .cal are refused before
// anything is written.
TEST(ImportNotes, TheCalibrationsRangeAndFaults) {
  CaseFolder here = CaseFolder::bare();
  std::string points = "leitura,carga (N)\n";
  for (int k = 0; k <= 5; ++k)
    points += std::to_string(1000 * k) + "," + std::to_string(20 * k) + "\n";
  here.write("pontos.csv", points);
  ASSERT_EQ(0, run_korvel_in(here.root(), "calibra pontos.csv --saida estreita.cal").status);
  std::vector<double> readings(400, 0.0);  // 0.02 N per reading: 300 N is 15000, 5000 is 100 N
  for (int i = 150; i < 250; ++i) readings[static_cast<std::size_t>(i)] = 15000;
  here.write("dados.csv", stand_file("t,leitura", readings));
  const RunResult r = run_korvel_in(here.root(), "importar dados.csv --calibracao estreita.cal");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(
      std::string::npos,
      r.out.find("\n  AVISO: 100 leituras fora da faixa calibrada (0 a 5000) por mais de 10 % "
                 "dela (0 abaixo, 100 acima); a mais distante = 15000\n"))
      << r.out;
  EXPECT_NE(std::string::npos, here.read("entrada/dados_importacao.txt").find("acima"));
  EXPECT_NE(std::string::npos, r.out.find("empuxo maximo 300 N")) << r.out;

  here.write("motor.eng", "F30 24 95 4 0.028 0.08 Equipe\n0.1 10\n0.5 30\n1.0 0\n");
  here.write("ruim.cal", "versao = 1\ngrau = 1\n");
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"importar motor.eng --calibracao estreita.cal --pasta x",
       "ERRO: estreita.cal: a calibracao converte a coluna de leituras de um texto delimitado; a "
       "curva .eng ja esta em N"},
      {"importar dados.csv --calibracao ruim.cal --pasta x", "ERRO: ruim.cal: falta a chave"},
      {"importar dados.csv --calibracao nada.cal --pasta x", "ERRO: nada.cal: arquivo inexistente"},
  };
  const std::vector<std::string> before = file_tree(here.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult refused = run_korvel_in(here.root(), c.args);
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ(0u, refused.err.rfind(c.says, 0)) << refused.err;
    EXPECT_EQ(before, file_tree(here.root()));
  }
  // Options that do not hold together: status 2, before anything is read.
  const RunResult both =
      run_korvel_in(here.root(), "importar nada.csv --calibracao estreita.cal --fator 2");
  EXPECT_EQ(2, both.status);
  EXPECT_EQ(0u, both.err.rfind("ERRO: --calibracao e --fator nao vao juntas", 0)) << both.err;
  EXPECT_EQ(before, file_tree(here.root()));
}

// Every import writes the uncertainty file; what neither the record nor the options give is
// "nao informada", never 0, and the report says so. A record that starts burning has no baseline:
// without a quiet stretch after the burn either, its noise, rho and u_tara are not known; with
// one (a level of 1 N with a pattern 1.5, 1, 0.5, 1 repeated), they come from that stretch, which
// the report names: its standard deviation and lag-one autocorrelation computed here over the
// samples it names, and u_tara holding its mean (the file's zero is kept): sqrt(mean^2 +
// u_mean^2). The resolution (the 0.5 N steps of the readings) is known either way; the scale and
// the clock were not given.
TEST(ImportNotes, ARecordWithoutABaselineSaysWhatItCannotGive) {
  struct Case {
    const char* name;
    bool quiet_after;
  };
  for (const Case& c : {Case{"sem trecho quieto", false}, Case{"com trecho quieto", true}}) {
    SCOPED_TRACE(c.name);
    CaseFolder here = CaseFolder::bare();
    std::vector<double> F;
    const double pattern[] = {1.5, 1.0, 0.5, 1.0};
    for (int i = 0; i < 300; ++i)
      F.push_back(i < 200 || !c.quiet_after ? 100.0 - 0.5 * (i / 4) : pattern[i % 4]);
    here.write("dados.csv", stand_file("t,F (N)", F));
    const RunResult r = run_korvel_in(here.root(), "importar dados.csv --incerteza-massa 1.5");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("AVISO: tara nenhuma")) << r.out;
    const std::vector<std::string> lines = records(here.read("entrada/korvel_incerteza.txt"));
    ASSERT_EQ(14u, lines.size());
    const std::string report = here.read("entrada/dados_importacao.txt");
    const std::string unknown = "'nao informada'";
    if (!c.quiet_after) {
      for (std::size_t k : {0u, 1u, 3u}) EXPECT_EQ(0u, lines[k].rfind(unknown, 0)) << lines[k];
      // clang-format off
      EXPECT_NE(std::string::npos, report.find(
          "incerteza: sem linha de base nem trecho quieto depois da queima: ru\xED" "do, rho e "
          "u_tara n\xE3" "o informados (o registro n\xE3" "o os d\xE1" ")\r\n")) << report;
      // clang-format on
    } else {
      const std::string said = "do trecho quieto depois da queima, de t = ";
      const std::size_t at = report.find(said);
      ASSERT_NE(std::string::npos, at) << report;
      std::istringstream in(report.substr(at + said.size()));
      double from = 0, to = 0;
      std::string word;
      in >> from >> word >> word >> word >> word >> to;
      const auto begin = static_cast<int>(std::lround(from * 1000));
      const auto end = static_cast<int>(std::lround(to * 1000)) + 1;
      ASSERT_LT(200, begin);
      ASSERT_EQ(300, end);
      const auto n = static_cast<double>(end - begin);
      double mean = 0;
      for (int i = begin; i < end; ++i) mean += F[static_cast<std::size_t>(i)];
      mean /= n;
      double squares = 0, lagged = 0;
      for (int i = begin; i < end; ++i) {
        const double d = F[static_cast<std::size_t>(i)] - mean;
        squares += d * d;
        if (i + 1 < end) lagged += d * (F[static_cast<std::size_t>(i + 1)] - mean);
      }
      const double sd = std::sqrt(squares / (n - 1)), rho = lagged / squares;
      // The variance of the mean of n samples correlated by rho^k.
      double v = 0;
      for (int j = 0; j < end - begin; ++j)
        for (int k = 0; k < end - begin; ++k) v += std::pow(rho, std::abs(j - k));
      const double u_mean = sd * std::sqrt(v) / n;
      EXPECT_NEAR(sd, std::stod(lines[0]), 1e-12);
      EXPECT_NEAR(rho, std::stod(lines[1]), 1e-12);
      EXPECT_EQ(0, std::stod(lines[2]));
      EXPECT_NEAR(std::sqrt(mean * mean + u_mean * u_mean), std::stod(lines[3]), 1e-12);
    }
    EXPECT_EQ(0.5, std::stod(lines[4])) << lines[4];
    EXPECT_EQ(0u, lines[5].rfind(unknown, 0)) << lines[5];
    EXPECT_EQ(1.5, std::stod(lines[6])) << lines[6];
    EXPECT_EQ(0u, lines[7].rfind(unknown, 0)) << lines[7];
    // The stand file's clock: 1000 Hz, every interval alike, no gap.
    EXPECT_NEAR(1000, std::stod(lines[9]), 1e-6);
    EXPECT_NEAR(1000, std::stod(lines[10]), 1e-6);
    EXPECT_NEAR(0, std::stod(lines[11]), 1e-6);
    EXPECT_EQ("0", lines[12].substr(0, 1));
    // clang-format off
    EXPECT_NE(std::string::npos, report.find(
        "incerteza da escala: n\xE3" "o informada; --incerteza-carga PCT ou --calibracao ARQ.cal a d\xE1")) << report;
    EXPECT_NE(std::string::npos, report.find(
        "incerteza do rel\xF3" "gio: n\xE3" "o informada; o or\xE7" "amento sup\xF5" "e 100 ppm")) << report;
    // clang-format on
  }
}

// A board that delivers its samples 1/60 s and 1/100 s apart by turns (80 per second with a
// spread of 20): its clock in the report and in lines 10 to 14 of the uncertainty file, by hand
// (median interval (1/60 + 1/100) / 2, so 75 Hz; lowest rate 60 Hz; the rates 60 and 100 in
// equal numbers over n intervals, standard deviation 20 sqrt(n / (n - 1)); no gap), and a burn
// of 12 of its samples (above 5 % of their peak), fewer than 20: an AVISO on the console and in the
// report naming the count and the rate. The budget then bounds what sampling at 60 Hz may miss of
// Itc and Fpico.
TEST(ImportNotes, TheBoardsClockAndABurnOfFewSamples) {
  CaseFolder here = CaseFolder::bare();
  const double quiet[] = {0, 0.5, 0, -0.5};
  std::string text = "t,F (N)\n";
  double t = 0;
  const int samples = 201;  // 200 intervals
  for (int k = 0; k < samples; ++k) {
    const double F = k >= 90 && k < 102 ? 100.0 : quiet[k % 4];
    text += g17(t) + "," + g17(F) + "\n";
    t += k % 2 == 0 ? 1 / 60.0 : 1 / 100.0;
  }
  here.write("placa.csv", text);
  const RunResult r =
      run_korvel_in(here.root(),
                    "importar placa.csv --massa 0.05 --garganta 0.005 --incerteza-carga 0.5 "
                    "--incerteza-relogio 20 --incerteza-massa 0.5 --sem-graficos");
  ASSERT_EQ(0, r.status) << r.err;
  const std::string warning =
      "AVISO: a queima (entre os 5 % do maximo) tem so 12 amostras do arquivo de origem, a 75 Hz "
      "(taxa mediana): menos de 20, o impulso e o pico dependem da interpolacao entre elas";
  EXPECT_NE(std::string::npos, r.out.find("  " + warning + "\n")) << r.out;
  const std::string report = here.read("entrada/placa_importacao.txt");
  EXPECT_NE(std::string::npos, report.find(warning + "\r\n")) << report;
  const std::vector<std::string> lines = records(here.read("entrada/korvel_incerteza.txt"));
  ASSERT_EQ(14u, lines.size());
  const double n = samples - 1;
  EXPECT_NEAR(75, std::stod(lines[9]), 1e-9);
  EXPECT_NEAR(60, std::stod(lines[10]), 1e-9);
  EXPECT_NEAR(20 * std::sqrt(n / (n - 1)), std::stod(lines[11]), 1e-9);
  EXPECT_EQ(0u, lines[12].rfind("0 ", 0));
  // clang-format off
  EXPECT_NE(std::string::npos, report.find(
      "amostragem da origem: taxa mediana = 75 Hz; taxa mais baixa (1/maior intervalo fora das "
      "lacunas) = 60 Hz; desvio padr\xE3" "o da taxa = " + six_digits(20 * std::sqrt(n / (n - 1))) +
      " Hz\r\n")) << report;
  // clang-format on
  ASSERT_EQ(0, run_korvel_in(here.root()).status);
  const std::string budget = here.read("resultados/placa_incerteza.csv");
  EXPECT_NE("", csv_field(budget, "Itc,amostragem (limite),", 4));
  EXPECT_NE("", csv_field(budget, "Fpico,amostragem (limite),", 4));
  EXPECT_NE("", csv_field(budget, "Itc,combinada,", 5));
}

// The grain of the options is the grain file, and without --massa its mass is the case's:
// 2 segments of 44 x 16 x 70 mm at 1800 kg/m3, 2 pi/4 (0.044^2 - 0.016^2) 0.07 1800 kg.
TEST(ImportNotes, TheGrainsMassIsTheCasesWithoutMassa) {
  CaseFolder here = CaseFolder::bare();
  std::vector<double> F(300, 0.0);
  for (int i = 100; i < 200; ++i) F[static_cast<std::size_t>(i)] = 60;
  here.write("dados.csv", stand_file("t,F (N)", F));
  const RunResult r = run_korvel_in(here.root(),
                                    "importar dados.csv --garganta 0.008 --graos 2 --diametro-grao "
                                    "0.044 --nucleo 0.016 --comprimento-grao 0.07 --densidade 1800 "
                                    "--inibidas 1");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(std::string::npos, r.out.find("falta preencher: M")) << r.out;
  const double mass = 2 * std::numbers::pi / 4 * (0.044 * 0.044 - 0.016 * 0.016) * 0.07 * 1800;
  EXPECT_NEAR(mass, value_on_line(here.read("entrada/dados_caso.txt"), 5), 1e-15);
  const std::optional<Grain> g = read_grain_file(here.at("entrada/korvel_grao.txt").string());
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(2, g->N);
  EXPECT_EQ(0.044, g->D);
  EXPECT_EQ(0.016, g->d0);
  EXPECT_EQ(0.07, g->L0);
  EXPECT_EQ(1800, g->rho);
  EXPECT_EQ(1, g->E);
}

// The user's own notes are kept without --substituir, named on the console, and replaced with
// it; a copy of the calibration that would replace a file is refused unless --substituir.
TEST(ImportNotes, TheUsersOwnNotesAreKeptUnlessReplaced) {
  CaseFolder here({"entrada"});
  std::vector<double> F(300, 0.0);
  for (int i = 100; i < 200; ++i) F[static_cast<std::size_t>(i)] = 60;
  here.write("dados.csv", stand_file("t,F (N)", F));
  const std::string own = "0.1\n0.2\n0\n0.01\n0\n0\n0\n1\n''\n";
  here.write("entrada/korvel_incerteza.txt", own);
  here.write("entrada/korvel_origem.txt", "'outro.csv'\n3\n" + std::string(64, 'a') + "\n");
  const std::string origin = here.read("entrada/korvel_origem.txt");
  const RunResult kept = run_korvel_in(here.root(), "importar dados.csv --incerteza-massa 2");
  ASSERT_EQ(0, kept.status) << kept.err;
  EXPECT_EQ(own, here.read("entrada/korvel_incerteza.txt"));
  EXPECT_EQ(origin, here.read("entrada/korvel_origem.txt"));
  EXPECT_NE(std::string::npos,
            kept.out.find("mantidos os que ja existiam: ./entrada/korvel_origem.txt, "
                          "./entrada/korvel_incerteza.txt"))
      << kept.out;
  ASSERT_EQ(
      0, run_korvel_in(here.root(), "importar dados.csv --incerteza-massa 2 --substituir").status);
  EXPECT_EQ(2, value_on_line(here.read("entrada/korvel_incerteza.txt"), 7));
  EXPECT_EQ(0u, here.read("entrada/korvel_origem.txt").rfind("'dados.csv'", 0));

  std::string points = "leitura,carga (N)\n";
  for (int k = 0; k <= 5; ++k) points += std::to_string(k) + "," + std::to_string(20 * k) + "\n";
  here.write("pontos.csv", points);
  ASSERT_EQ(0, run_korvel_in(here.root(), "calibra pontos.csv --saida celula.cal").status);
  here.write("entrada/outro.cal", "meu\n");
  fs::remove(here.at("entrada/korvel_incerteza.txt"));
  const std::vector<std::string> before = file_tree(here.root());
  const RunResult refused =
      run_korvel_in(here.root(), "importar dados.csv --caso outro --calibracao celula.cal");
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ(0u, refused.err.rfind("ERRO: ./entrada/outro.cal: o arquivo ja existe", 0))
      << refused.err;
  EXPECT_EQ(before, file_tree(here.root()));
}

}  // namespace
}  // namespace korvel
