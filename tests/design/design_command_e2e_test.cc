// `korvel projeto` of the real binary: the figures and curve of the design tool's 152 mm motor
// against the tool's stored results, and the design beside a firing burnt from a known law and
// efficiencies (the design changed: a, n, the c* and nozzle efficiencies), imported with korvel
// importar, and fitted back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/constants.h"
#include "design/design_motors.h"
#include "input/ric_file.h"
#include "numeric/correctly_rounded.h"
#include "simulation/motor_simulation.h"
#include "support/case_folder.h"
#include "support/image_plotters.h"
#include "support/run_binary.h"
#include "support/tiny_png.h"
#include "text/csv.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

constexpr char kNoPlotter[] = "--gnuplot ./sem_gnuplot ";

std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

TEST(DesignCommandEndToEnd, WritesTheFiguresAndTheCurveOfTheDesign) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const CaseFolder here = CaseFolder::bare();
  const test::StoredMotor m = test::stored_bates_motors()[4];  // the 152 mm motor
  here.write("o3800.ric", m.ric);
  const RunResult r = run_korvel_in(here.root(), "projeto o3800.ric --saida numeros.csv");
  ASSERT_EQ(0, r.status) << r.err;
  const auto rows = csv_rows(here.read("numeros.csv"));
  const char* names[][2] = {
      {"grandeza", "unidade"}, {"It", "N.s"},   {"Isp", "s"},  {"tq", "s"},  {"M", "kg"},
      {"Pmax", "MPa"},         {"Pmed", "MPa"}, {"Fmax", "N"}, {"Fmed", "N"}};
  ASSERT_EQ(rows.size(), 9u);
  std::map<std::string, double> v;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 3u);
    EXPECT_EQ(rows[i][0], names[i][0]);
    EXPECT_EQ(rows[i][2], names[i][1]);
    if (i > 0) v[rows[i][0]] = std::strtod(rows[i][1].c_str(), nullptr);
  }
  // The tool's stored results, within 2 %.
  EXPECT_NEAR(v["Isp"], m.Isp, 0.02 * m.Isp);
  EXPECT_NEAR(v["tq"], m.tq, 0.02 * m.tq);
  EXPECT_NEAR(v["M"], m.M, 0.02 * m.M);
  EXPECT_NEAR(v["Isp"], v["It"] / (v["M"] * kGo), 1e-12 * v["Isp"]);
  EXPECT_NEAR(v["Fmed"], v["It"] / v["tq"], 1e-12 * v["Fmed"]);
  // The curve: the impulse is each step's thrust over the step; the peaks are its own.
  const auto curve = csv_rows(here.read("numeros_curva.csv"));
  ASSERT_GT(curve.size(), 100u);
  EXPECT_EQ(curve[0], (std::vector<std::string>{"t", "F", "P"}));
  double It = 0, Fmax = 0, Pmax = 0, t_before = 0;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const double t = std::strtod(curve[i][0].c_str(), nullptr);
    const double F = std::strtod(curve[i][1].c_str(), nullptr);
    const double P = std::strtod(curve[i][2].c_str(), nullptr);
    It += F * (t - t_before);
    t_before = t;
    Fmax = std::max(Fmax, F);
    Pmax = std::max(Pmax, P);
  }
  EXPECT_NEAR(It, v["It"], 1e-9 * v["It"]);
  EXPECT_EQ(Fmax, v["Fmax"]);
  EXPECT_EQ(Pmax / 1e6, v["Pmax"]);
  EXPECT_NEAR(t_before, v["tq"], 1e-12);
}

// The design tool's two-segment motor, in steps of 1 ms, burnt with a 12 % faster rate at
// 5 MPa, n 0.36 instead of 0.3273, c* efficiency 0.93 and nozzle efficiency 0.85; sampled at
// 200 Hz with 0.5 s of quiet before and after, written as a stand file.
std::string synthetic_stand_file(const MotorDesign& design) {
  MotorDesign truth = design;
  PropellantTab& t = truth.propellant.tabs[0];
  const double rate = 1.12 * t.a * cr_pow(5e6, t.n);
  t.n = 0.36;
  t.a = rate / cr_pow(5e6, t.n);
  t.T *= 0.93 * 0.93;
  truth.nozzle.efficiency = 0.85;
  truth.config.timestep = 0.001;
  const DesignSimulation s = simulate_design(truth);
  std::string out = "time (s),force (n),pressure (pa)\n";
  for (int i = 0;; ++i) {
    const double time = i * 0.005, x = time - 0.5;
    if (x > s.tq + 0.5) break;
    double F = 0, P = truth.config.ambient;
    if (x >= 0 && x <= s.tq) {
      const std::size_t k = std::min(static_cast<std::size_t>(x / 0.001), s.t.size() - 2);
      const double u = (x - s.t[k]) / 0.001;
      F = s.F[k] + (s.F[k + 1] - s.F[k]) * u;
      P = s.P[k] + (s.P[k + 1] - s.P[k]) * u;
    }
    out += csv_number(time) + "," + csv_number(F) + "," + csv_number(P) + "\n";
  }
  return out;
}

TEST(DesignCommandEndToEnd, SetsTheDesignBesideItsFiringAndFitsItBack) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const CaseFolder here = CaseFolder::bare();
  const test::StoredMotor m = test::stored_bates_motors()[0];  // two segments
  here.write("motor.ric", m.ric);
  const MotorDesign design = motor_design_from_text(m.ric, "motor.ric");
  here.write("bancada.csv", synthetic_stand_file(design));
  const DesignSimulation planned = simulate_design(design);
  const RunResult imported = run_korvel_in(
      here.root(), "importar bancada.csv --pasta ensaio --caso ensaio --sem-graficos --massa " +
                       csv_number(1000 * planned.M) + " --garganta " +
                       csv_number(design.nozzle.throat) + " --saida " +
                       csv_number(design.nozzle.exit));
  ASSERT_EQ(0, imported.status) << imported.err;
  const RunResult r =
      run_korvel_in(here.root(), std::string(kNoPlotter) + "projeto motor.ric ensaio --ajustar");
  ASSERT_EQ(0, r.status) << r.err << r.out;
  const std::string report = here.read("ensaio/resultados/ensaio_projeto.txt");
  std::size_t lines = 0;
  for (std::size_t at = report.find('\n'); at != std::string::npos;
       at = report.find('\n', at + 1)) {
    ++lines;
    EXPECT_EQ('\r', report[at - 1]) << "line " << lines;
  }
  EXPECT_NE(std::string::npos, report.find(" ---------- PREVISTO E MEDIDO ----------\r\n"));
  EXPECT_NE(std::string::npos, report.find("  diferen\xE7"
                                           "a (%)\r\n"));
  // The HTML report carries the two charts of the design beside the firing.
  const std::string page = here.read("ensaio/resultados/ensaio_relatorio.html");
  EXPECT_NE(std::string::npos, page.find("Projeto e ensaio: empuxo"));
  EXPECT_NE(std::string::npos, page.find("\"projeto_pressao\""));
  // The fitted file reads back with the law and efficiencies the firing was burnt with.
  const MotorDesign fitted = motor_design_from_text(
      here.read("ensaio/resultados/ensaio_ajustado.ric"), "ensaio_ajustado.ric");
  ASSERT_EQ(fitted.propellant.tabs.size(), 1u);
  const PropellantTab& t = fitted.propellant.tabs[0];
  EXPECT_NEAR(t.n, 0.36, 0.02);
  const double rate = 1.12 * design.propellant.tabs[0].a * cr_pow(5e6, 0.3273);
  const double a_mm = 1000 * rate / cr_pow(5e6, 0.36) * cr_pow(1e6, 0.36);
  EXPECT_NEAR(1000 * t.a * cr_pow(1e6, t.n), a_mm, 0.03 * a_mm);
  EXPECT_NEAR(fitted.fitted.eta_cstar, 0.93, 0.01);
  EXPECT_NEAR(fitted.nozzle.efficiency, 0.85, 0.01);
  EXPECT_EQ(fitted.fitted.efficiency_design, 0.9);
  ASSERT_EQ(fitted.fitted.T_design.size(), 1u);
  EXPECT_EQ(fitted.fitted.T_design[0], 3500.0);
  EXPECT_NEAR(t.T, 3500 * 0.93 * 0.93, 3500 * 0.02);
  EXPECT_EQ(fitted.grains.size(), 2u);
  EXPECT_EQ(fitted.version, "0.4.0");
}

// Two firings (the same stand file imported twice, one of them without its pressure column):
// one table of both, the design's figures the same in each row, what the second did not measure
// left empty.
TEST(DesignCommandEndToEnd, SetsTheDesignBesideSeveralFirings) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const CaseFolder here = CaseFolder::bare();
  const test::StoredMotor m = test::stored_bates_motors()[0];
  here.write("motor.ric", m.ric);
  const MotorDesign design = motor_design_from_text(m.ric, "motor.ric");
  const std::string stand = synthetic_stand_file(design);
  here.write("bancada.csv", stand);
  std::string thrust_only;
  std::istringstream in(stand);
  for (std::string line; std::getline(in, line);)
    thrust_only += line.substr(0, line.rfind(',')) + "\n";
  here.write("empuxo.csv", thrust_only);
  for (const char* f : {"bancada", "empuxo"}) {
    const RunResult imported =
        run_korvel_in(here.root(), std::string("importar ") + f + ".csv --pasta " + f +
                                       " --sem-graficos " + "--projeto motor.ric");
    ASSERT_EQ(0, imported.status) << imported.err;
  }
  const RunResult r = run_korvel_in(here.root(), std::string(kNoPlotter) +
                                                     "projeto motor.ric bancada empuxo --saida "
                                                     "projeto.csv");
  ASSERT_EQ(0, r.status) << r.err;
  const auto rows = csv_rows(here.read("projeto_ensaios.csv"));
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"pasta", "grandeza", "unidade", "previsto", "medido",
                                               "diferenca_pct"}));
  const auto design_rows = csv_rows(here.read("projeto.csv"));
  const char* figures[] = {"It", "Fmed", "Fmax", "tq", "Pmax", "Pmed", "Isp"};
  for (std::size_t j = 0; j < 2; ++j) {
    for (std::size_t i = 0; i < 7; ++i) {
      const std::vector<std::string>& row = rows[1 + 7 * j + i];
      SCOPED_TRACE(row[0] + " " + row[1]);
      EXPECT_EQ(row[0], j == 0 ? "bancada" : "empuxo");
      EXPECT_EQ(row[1], figures[i]);
      const bool pressure = row[1][0] == 'P';
      if (j == 1 && pressure) {
        ASSERT_EQ(row.size(), 5u);  // the last fields empty
        EXPECT_EQ(row[4], "");
      } else {
        ASSERT_EQ(row.size(), 6u);
        const double p = std::strtod(row[3].c_str(), nullptr);
        const double v = std::strtod(row[4].c_str(), nullptr);
        EXPECT_NEAR(std::strtod(row[5].c_str(), nullptr), 100 * (v - p) / p, 1e-9);
      }
      for (const auto& d : design_rows) {
        if (d[0] == row[1]) {
          EXPECT_EQ(d[1], row[3]);  // the design's own figure
        }
      }
    }
  }
  EXPECT_TRUE(here.exists("projeto_ensaios.gnu"));
}

// The images of the design beside each firing and beside all of them take their names only when
// whole: a plotter that fails, is killed or writes no image leaves the earlier images as they were
// and nothing hidden; one that draws puts its images in place.
TEST(DesignCommandEndToEnd, AnImageTakesItsNameOnlyWhenWhole) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const CaseFolder here = CaseFolder::bare();
  const test::StoredMotor m = test::stored_bates_motors()[0];
  here.write("motor.ric", m.ric);
  here.write("bancada.csv", synthetic_stand_file(motor_design_from_text(m.ric, "motor.ric")));
  // Imported with its plots (graficos = 1), which no plotter draws here.
  for (const char* f : {"um", "dois"}) {
    const RunResult imported =
        run_korvel_in(here.root(), std::string(kNoPlotter) +
                                       "importar bancada.csv --projeto motor.ric --pasta " + f);
    ASSERT_EQ(0, imported.status) << imported.err;
  }
  const fs::path images[] = {here.at("um/resultados/bancada_projeto.png"),
                             here.at("dois/resultados/bancada_projeto.png"),
                             here.at("projeto_ensaios.png")};
  for (const fs::path& image : images) write_file(image, "anterior");
  for (const ImagePlotter& p : image_plotters("projeto")) {
    SCOPED_TRACE(p.what);
    write_image_plotter(here.root(), p);
    const RunResult r = run_korvel_in(here.root(), "--gnuplot '" + here.at("plotter.sh").string() +
                                                       "' projeto motor.ric um dois");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(p.drawn, r.err.find("projeto.png nao") == std::string::npos &&
                           r.err.find("projeto_ensaios.png nao") == std::string::npos)
        << r.err;
    for (const fs::path& image : images) {
      EXPECT_EQ(p.drawn ? tiny_png("projeto") : "anterior", file_bytes(image)) << image;
      EXPECT_EQ(std::vector<std::string>{}, hidden_names(image.parent_path())) << image;
    }
    EXPECT_EQ(std::vector<std::string>{}, hidden_names(here.at("um/gnu")));
  }
}

TEST(DesignCommandEndToEnd, RefusesWhatItCannotRead) {
  const CaseFolder here = CaseFolder::bare();
  here.write("ruim.ric", "data: [1, 2\n");
  struct Case {
    const char* args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {"projeto falta.ric", 1, "ERRO: falta.ric: arquivo inexistente ou que nao pode ser aberto\n"},
      {"projeto ruim.ric", 1,
       motor_files_readable() ? "ERRO: ruim.ric, linha 2: o texto nao e YAML legivel\n"
                              : "ERRO: ruim.ric: esta compilacao do korvel nao le arquivos de "
                                "motor .ric (feita sem yaml-cpp)\n"},
      {"projeto ruim.ric --ajustar", 2,
       "ERRO: --ajustar e --uma-faixa pedem ao menos uma PASTA de ensaio\n"},
      {"projeto ruim.ric pasta --uma-faixa", 2, "ERRO: --uma-faixa vale apenas com --ajustar\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult r = run_korvel_in(here.root(), c.args);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ("", r.out);
  }
}

}  // namespace
}  // namespace korvel
