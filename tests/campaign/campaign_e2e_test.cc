// Campaigns of the real binary: several folders in one command, each with the bytes of a lone
// run, failures isolated, the comparison files read back by Python.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/expect_close.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// A demo case (graficos 0) copied into parent/name.
void add_demo(const CaseFolder& parent, const std::string& name) {
  const DemoFolder demo;
  copy_tree(demo.root(), parent.at(name));
}

// A constant thrust A from t = 0.2 s to 1.0 s at 100 Hz, zero around it; the window is given
// (0.2 .. 1.0 s), so the impulse is A times 0.805 s: the window's 0.8 s and the half interval
// of the rise into its first sample.
void add_flat_case(const CaseFolder& parent, const std::string& name, double A) {
  const fs::path root = parent.at(name);
  for (const char* sub : {"entrada", "resultados", "gnu"}) fs::create_directories(root / sub);
  CaseFolder scratch;
  CaseInputs in;
  in.ti = "0.2";
  in.tf = "1.0";
  scratch.write_inputs(in);
  std::string record;
  for (int i = 0; i < 150; ++i) {
    const bool burning = i >= 20 && i <= 100;
    record += std::to_string(i / 100.0) + " " + (burning ? std::to_string(A) : "0.0") + "\n";
  }
  scratch.write("entrada/registro.txt", record);
  copy_tree(scratch.root() / "entrada", root / "entrada");
}

std::string last_line(const std::string& out) {
  std::string s = out;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s.substr(s.rfind('\n') + 1);
}

std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

std::vector<std::vector<std::string>> csv_rows(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : records(bytes)) rows.push_back(csv_fields(line));
  return rows;
}

TEST(Campaign, EachFolderWritesTheBytesOfALoneRun) {
  CaseFolder parent = CaseFolder::bare();
  add_demo(parent, "a");
  add_demo(parent, "b");
  add_demo(parent, "sozinho");
  // The same date in every HTML report.
  const std::string date = "export SOURCE_DATE_EPOCH=1700000000; ";
  ASSERT_EQ(0, run_korvel_in(parent.at("sozinho"), "", date).status);
  const RunResult o = run_korvel_in(parent.root(), "a b --trabalhos 2", date);
  EXPECT_EQ(0, o.status) << o.out << o.err;
  EXPECT_EQ("Campanha: 2 de 2 pastas completas", last_line(o.out));
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(parent.at(name) / "resultados"))
      if (e.is_regular_file())
        files.insert(e.path().lexically_relative(parent.at(name) / "resultados").generic_string());
    std::set<std::string> lone;
    for (const auto& e : fs::recursive_directory_iterator(parent.at("sozinho") / "resultados"))
      if (e.is_regular_file())
        lone.insert(
            e.path().lexically_relative(parent.at("sozinho") / "resultados").generic_string());
    lone.insert("demo_serie.csv");  // the one file a campaign adds
    EXPECT_EQ(lone, files);
    for (const std::string& f : files) {
      if (f == "demo_serie.csv") continue;
      SCOPED_TRACE(f);
      EXPECT_EQ(file_bytes(parent.at("sozinho") / "resultados" / f),
                file_bytes(parent.at(name) / "resultados" / f));
    }
  }
  // The block of each folder holds its console output whole: the table of the automatic
  // definition, five rounds.
  for (const char* name : {"a", "b"}) {
    const std::string heading = std::string("========== pasta ") + name + ": completa ==========";
    const std::size_t at = o.out.find(heading);
    ASSERT_NE(std::string::npos, at) << o.out;
    EXPECT_EQ(0u, o.out.compare(at + heading.size() + 2, 51,
                                " Comecara a definicao automatica da curva de empuxo"));
  }
  EXPECT_TRUE(parent.exists("campanha.txt"));
  EXPECT_TRUE(parent.exists("campanha.csv"));
}

// A firing with a measured chamber pressure brings its figures into the comparison (those of its
// pressure report, computed independently for the case's expected files), its series file gains
// the measured pressure, and a firing without one leaves those fields empty.
TEST(Campaign, MeasuredPressureJoinsTheComparison) {
  CaseFolder parent = CaseFolder::bare();
  add_demo(parent, "demo");
  const fs::path measured = parent.at("medida");
  for (const char* sub : {"resultados", "gnu"}) fs::create_directories(measured / sub);
  copy_tree(fs::path(KORVEL_SOURCE_DIR) / "tests/cases/hanaro_pressure/entrada",
            measured / "entrada");
  const RunResult o = run_korvel_in(parent.root(), "demo medida");
  ASSERT_EQ(0, o.status) << o.out << o.err;
  const auto rows = csv_rows(parent.read("campanha.csv"));
  ASSERT_EQ(3u, rows.size());
  const std::vector<std::string>& head = rows[0];
  ASSERT_EQ(16u, head.size());
  EXPECT_EQ("Pmax_m [bar]", head[13]);
  EXPECT_EQ("c*_m [m/s]", head[14]);
  EXPECT_EQ("Cf_m", head[15]);
  EXPECT_EQ("demo", rows[1][0]);
  EXPECT_EQ((std::vector<std::string>{"", "", ""}),
            std::vector<std::string>(rows[1].begin() + 13, rows[1].end()));
  EXPECT_EQ("medida", rows[2][0]);
  // The statistics of a figure only one firing has: that value, no spread, n = 1.
  const auto stats = csv_rows(parent.read("campanha_estatisticas.csv"));
  ASSERT_EQ(5u, stats.size());
  ASSERT_EQ(13u, stats[0].size());
  EXPECT_EQ("Pmax_m [bar]", stats[0][10]);
  EXPECT_EQ(rows[2][13], stats[1][10]);
  EXPECT_EQ((std::vector<std::string>{"desvio", "nan", "nan", "nan"}),
            (std::vector<std::string>{stats[2][0], stats[2][10], stats[2][11], stats[2][12]}));
  EXPECT_EQ((std::vector<std::string>{"n", "2", "1", "1", "1"}),
            (std::vector<std::string>{stats[4][0], stats[4][1], stats[4][10], stats[4][11],
                                      stats[4][12]}));
  // hanaro_p_pressao.txt: Pmax_m 4.588300E+01 bar, c*m 8.477694E+02 m/s, Cfm 1.510720E+00.
  expect_close(45.883, std::stod(rows[2][13]), 1e-6);  // the report prints seven digits
  expect_close(847.7694, std::stod(rows[2][14]), 1e-6);
  expect_close(1.510720, std::stod(rows[2][15]), 1e-6);
  const std::vector<std::string> series =
      records(file_bytes(measured / "resultados/hanaro_p_serie.csv"));
  ASSERT_FALSE(series.empty());
  EXPECT_EQ("Pm [Pa]", csv_fields(series[0]).back());
  EXPECT_EQ(
      "FQML [N]",
      csv_fields(records(file_bytes(parent.at("demo") / "resultados/demo_serie.csv"))[0]).back());
}

// A firing with a recorded formulation adds cstar_ideal, eta_cstar, eta_Cf and eta_Isp to
// campanha.csv; a firing without one leaves them empty. The Hanaro firing's mean measured
// pressure is 33.531 bar and its nozzle expands 6.108 to the ambient: there NASA's equilibrium
// program (CEA 2002 through rocketcea, shifting) gives c* 909.8 m/s and Cf 1.5284 for KNSB.
TEST(Campaign, EfficienciesOfTheFiringsWithAFormulation) {
  CaseFolder parent = CaseFolder::bare();
  add_demo(parent, "demo");
  const fs::path measured = parent.at("medida");
  for (const char* sub : {"resultados", "gnu"}) fs::create_directories(measured / sub);
  copy_tree(fs::path(KORVEL_SOURCE_DIR) / "tests/cases/hanaro_pressure/entrada",
            measured / "entrada");
  write_file(measured / "entrada/korvel_formulacao.txt", "KNO3:65\nsorbitol:35\n");
  const RunResult o = run_korvel_in(parent.root(), "demo medida");
  ASSERT_EQ(0, o.status) << o.out << o.err;
  const auto rows = csv_rows(parent.read("campanha.csv"));
  ASSERT_EQ(3u, rows.size());
  ASSERT_EQ(20u, rows[0].size());
  EXPECT_EQ((std::vector<std::string>{"cstar_ideal [m/s]", "eta_cstar", "eta_Cf", "eta_Isp"}),
            std::vector<std::string>(rows[0].begin() + 16, rows[0].end()));
  EXPECT_EQ((std::vector<std::string>{"", "", "", ""}),
            std::vector<std::string>(rows[1].begin() + 16, rows[1].end()));
  EXPECT_NEAR(909.8, std::stod(rows[2][16]), 1e-3 * 909.8);
  const double eta_cstar = std::stod(rows[2][17]), eta_cf = std::stod(rows[2][18]);
  expect_close(eta_cstar * eta_cf, std::stod(rows[2][19]), 1e-15);
  EXPECT_GT(eta_cstar, 0.9);
  EXPECT_LT(eta_cstar, 0.97);
}

// A firing with an uncertainty budget adds U_Itc and U_Is to campanha.csv, the values of its
// own budget (tests/cases/uncertainty_scale, computed independently); a firing without one
// leaves them empty.
TEST(Campaign, ExpandedUncertaintiesOfTheFiringsWithABudget) {
  CaseFolder parent = CaseFolder::bare();
  add_demo(parent, "demo");
  const fs::path budget = parent.at("incerteza");
  for (const char* sub : {"resultados", "gnu"}) fs::create_directories(budget / sub);
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "tests/cases/uncertainty_scale";
  copy_tree(source / "entrada", budget / "entrada");
  const RunResult o = run_korvel_in(parent.root(), "demo incerteza");
  ASSERT_EQ(0, o.status) << o.out << o.err;
  const auto rows = csv_rows(parent.read("campanha.csv"));
  ASSERT_EQ(3u, rows.size());
  const std::vector<std::string>& head = rows[0];
  ASSERT_EQ(15u, head.size());
  EXPECT_EQ("U_Itc [N.s]", head[13]);
  EXPECT_EQ("U_Is [s]", head[14]);
  EXPECT_EQ((std::vector<std::string>{"", ""}),
            std::vector<std::string>(rows[1].begin() + 13, rows[1].end()));
  std::string U_Itc, U_Is;
  for (const auto& r : csv_rows(file_bytes(source / "expected/escala_incerteza.csv"))) {
    if (r[0] == "Itc" && r[1] == "combinada") U_Itc = r[5];
    if (r[0] == "Is" && r[1] == "combinada") U_Is = r[5];
  }
  EXPECT_EQ("incerteza", rows[2][0]);
  EXPECT_EQ(U_Itc, rows[2][13]);
  EXPECT_EQ(U_Is, rows[2][14]);
}

// A firing whose budget lacks a source shows no U of the figures it moves: the same folder with
// the scale not known leaves U_Itc and U_Is empty (its budget says what is missing), the one
// with the mass not known U_Is alone.
TEST(Campaign, APartialUncertaintyIsLeftOut) {
  CaseFolder parent = CaseFolder::bare();
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "tests/cases/uncertainty_scale";
  struct Case {
    const char* folder;
    int line;  // of korvel_incerteza.txt made not known
    bool Itc, Is;
  };
  const Case cases[] = {{"escala", 8, false, false}, {"massa", 7, true, false}};
  for (const Case& c : cases) {
    const fs::path dir = parent.at(c.folder);
    for (const char* sub : {"resultados", "gnu"}) fs::create_directories(dir / sub);
    copy_tree(source / "entrada", dir / "entrada");
    parent.replace_line(std::string(c.folder) + "/entrada/korvel_incerteza.txt", c.line,
                        "'nao informada'");
  }
  const RunResult o = run_korvel_in(parent.root(), "escala massa");
  ASSERT_EQ(0, o.status) << o.out << o.err;
  const auto rows = csv_rows(parent.read("campanha.csv"));
  ASSERT_EQ(3u, rows.size());
  ASSERT_EQ("U_Itc [N.s]", rows[0][13]);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(cases[k].folder);
    EXPECT_EQ(cases[k].folder, rows[k + 1][0]);
    EXPECT_EQ(cases[k].Itc, !rows[k + 1][13].empty());
    EXPECT_EQ(cases[k].Is, !rows[k + 1][14].empty());
  }
}

TEST(Campaign, AFailingFolderDoesNotStopTheOthers) {
  CaseFolder parent = CaseFolder::bare();
  add_demo(parent, "bom 1");
  add_demo(parent, "limite");
  add_demo(parent, "bom 2");
  fs::create_directory(parent.at("vazia"));
  // A line limit below the record's length: the fatal stop, which would pause alone.
  const fs::path caso = parent.at("limite") / "entrada" / "demo_caso.txt";
  std::string text = file_bytes(caso);
  text.replace(text.find("100000 "), 7, "100    ");
  write_file(caso, text);
  const RunResult o = run_korvel_in(parent.root(), "'bom 1' limite vazia 'bom 2' nenhuma");
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("Campanha: 2 de 5 pastas completas; falharam: limite, vazia, nenhuma",
            last_line(o.out));
  EXPECT_NE(std::string::npos, o.out.find("========== pasta limite: falhou ==========\r\n"
                                          " ERRO\r\n Numero maximo de linhas atingido\r\n"));
  EXPECT_EQ(std::string::npos, o.out.find("Pressione Enter")) << "no pause in a campaign";
  EXPECT_NE(std::string::npos,
            o.out.find("ERRO: pasta vazia: nao e uma pasta de ensaio (entrada/: nao existe)"));
  EXPECT_NE(std::string::npos, o.out.find("ERRO: pasta nenhuma: nao existe"));
  const auto rows = csv_rows(parent.read("campanha.csv"));
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ("bom 1", rows[1][0]);
  EXPECT_EQ("bom 2", rows[2][0]);
  EXPECT_TRUE(fs::exists(parent.at("bom 2") / "resultados" / "demo_saida_A.txt"));
  EXPECT_NE(std::string::npos,
            parent.read("campanha.html").find(" Pastas que falharam: limite, vazia, nenhuma.</p>"));
}

TEST(Campaign, NothingCompletedWritesNoCampaignFiles) {
  CaseFolder parent = CaseFolder::bare();
  fs::create_directory(parent.at("x"));
  fs::create_directory(parent.at("y"));
  const RunResult o = run_korvel_in(parent.root(), "x y");
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("Campanha: 0 de 2 pastas completas; falharam: x, y", last_line(o.out));
  EXPECT_FALSE(parent.exists("campanha.txt"));
  EXPECT_FALSE(parent.exists("campanha.csv"));
  EXPECT_FALSE(parent.exists("campanha_estatisticas.csv"));
  EXPECT_FALSE(parent.exists("campanha.html"));
}

// campanha.html beside campanha.csv, its table linking each firing's own report (a folder name
// escaped in the link and in the text); --sem-html leaves every page out and nothing else.
TEST(Campaign, ThePageLinksEachReportAndSemHtmlLeavesThePagesOut) {
  for (const bool html : {true, false}) {
    SCOPED_TRACE(html ? "with the pages" : "--sem-html");
    CaseFolder parent = CaseFolder::bare();
    add_demo(parent, "um");
    add_demo(parent, "d <b>&");
    fs::create_directory(parent.at("saida"));
    const RunResult o = run_korvel_in(
        parent.root(), std::string(html ? "" : "--sem-html ") + "um 'd <b>&' --saida saida");
    EXPECT_EQ(0, o.status) << o.out << o.err;
    EXPECT_TRUE(parent.exists("saida/campanha.csv"));
    EXPECT_EQ(html, parent.exists("saida/campanha.html"));
    for (const char* name : {"um", "d <b>&"}) {
      EXPECT_TRUE(parent.exists(std::string(name) + "/resultados/demo.rse"));
      EXPECT_EQ(html, parent.exists(std::string(name) + "/resultados/demo_relatorio.html"));
    }
    if (!html) continue;
    const std::string page = parent.read("saida/campanha.html");
    EXPECT_NE(std::string::npos, page.find("<a href=\"../um/resultados/demo_relatorio.html\">"));
    EXPECT_NE(std::string::npos,
              page.find("<a href=\"../d%20%3Cb%3E%26/resultados/demo_relatorio.html\">"));
    EXPECT_NE(std::string::npos, page.find("<td>d &lt;b&gt;&amp;</td>"));
    EXPECT_EQ(std::string::npos, page.find("d <b>"));
  }
}

// Five firings of one motor whose thrust differs by known amounts: the impulse and the mean
// thrust follow the thrust level, so their spread is that of 100, 102, 98, 101, 99 (mean 100,
// sample deviation sqrt(2.5), deviations 0, 2, -2, 1, -1 %).
TEST(Campaign, FiveFiringsWithKnownSpread) {
  CaseFolder parent = CaseFolder::bare();
  const double levels[] = {1000, 1020, 980, 1010, 990};
  std::string list = "# cinco disparos\r\n";
  for (int k = 0; k < 5; ++k) {
    const std::string name = "disparo \xC3\xA7 " + std::to_string(k + 1);  // "disparo ç 1"
    add_flat_case(parent, "ensaios/" + name, levels[k]);
    list += "  " + name + "  \r\n";
  }
  write_file(parent.at("ensaios/lista.txt"), list + "\r\n");
  fs::create_directory(parent.at("saida"));
  const RunResult o = run_korvel_in(parent.root(), "campanha ensaios/lista.txt --saida saida");
  ASSERT_EQ(0, o.status) << o.out << o.err;
  const auto rows = csv_rows(parent.read("saida/campanha.csv"));
  ASSERT_EQ(6u, rows.size());
  const std::vector<std::string> want_header = {
      "pasta",   "caso",     "classe",    "designacao", "It [N.s]", "Itc [N.s]", "tq [s]",
      "tq5 [s]", "Fmed [N]", "Fmed5 [N]", "Fmax [N]",   "Isp [s]",  "Pmax [bar]"};
  EXPECT_EQ(want_header, rows[0]);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const auto& r = rows[static_cast<std::size_t>(k + 1)];
    EXPECT_EQ("disparo \xC3\xA7 " + std::to_string(k + 1), r[0]);
    EXPECT_EQ("teste", r[1]);
    expect_close(levels[k] * 0.805, std::strtod(r[4].c_str(), nullptr), 1e-12);        // It
    expect_close(0.8, std::strtod(r[6].c_str(), nullptr), 1e-12);                      // tq
    expect_close(levels[k] * 0.805 / 0.8, std::strtod(r[8].c_str(), nullptr), 1e-12);  // Fmed
    expect_close(levels[k], std::strtod(r[10].c_str(), nullptr), 1e-12);               // Fmax
  }
  // The statistics rows of campanha.txt: It mean 805, sd 8.05 sqrt(2.5) = 12.72817, CV
  // sqrt(2.5) = 1.581139 %.
  const std::vector<std::string> text = records(parent.read("saida/campanha.txt"));
  auto row_of = [&](const std::string& label) {
    for (const std::string& line : text)
      if (line.rfind("   " + label, 0) == 0) return line;
    return std::string();
  };
  EXPECT_EQ(
      "   m\xE9"
      "dia     8.050000E+02",
      row_of("m\xE9"
             "dia")
          .substr(0, 25));
  EXPECT_EQ("   desvio    1.272817E+01", row_of("desvio").substr(0, 25));
  EXPECT_EQ("   CV (%)    1.581139E+00", row_of("CV (%)").substr(0, 25));
  const char* deviations[] = {"   0.0000E+00", "   2.0000E+00", "  -2.0000E+00", "   1.0000E+00",
                              "  -1.0000E+00"};
  std::size_t table = 0;
  while (table < text.size() && text[table].find("DESVIO DA M") == std::string::npos) ++table;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const std::string& line = text[table + 4 + static_cast<std::size_t>(k)];
    EXPECT_EQ(std::to_string(k + 1), line.substr(3, 1));
    EXPECT_EQ(deviations[k], line.substr(10, 13));
  }
  // campanha_estatisticas.csv: those statistics with every digit, under the figure columns of
  // campanha.csv: It as above, and every column again from the firings' rows of campanha.csv
  // (the mean, the sample deviation over n - 1, 100 sd / mean).
  const auto stats = csv_rows(parent.read("saida/campanha_estatisticas.csv"));
  ASSERT_EQ(5u, stats.size());
  std::vector<std::string> stats_header = {"estatistica"};
  stats_header.insert(stats_header.end(), want_header.begin() + 4, want_header.end());
  EXPECT_EQ(stats_header, stats[0]);
  const char* statistic[] = {"media", "desvio", "cv_pct", "n"};
  for (std::size_t r = 1; r <= 4; ++r) {
    ASSERT_EQ(stats_header.size(), stats[r].size()) << r;
    EXPECT_EQ(statistic[r - 1], stats[r][0]);
  }
  auto stat = [&](std::size_t r, std::size_t column) {
    return std::strtod(stats[r][column].c_str(), nullptr);
  };
  expect_close(805, stat(1, 1), 1e-12);
  expect_close(8.05 * std::sqrt(2.5), stat(2, 1), 1e-12);
  expect_close(std::sqrt(2.5), stat(3, 1), 1e-12);
  for (std::size_t j = 1; j < stats_header.size(); ++j) {
    SCOPED_TRACE(stats_header[j]);
    double sum = 0, squares = 0;
    for (std::size_t k = 1; k <= 5; ++k) sum += std::strtod(rows[k][j + 3].c_str(), nullptr);
    const double mean = sum / 5;
    for (std::size_t k = 1; k <= 5; ++k) {
      const double d = std::strtod(rows[k][j + 3].c_str(), nullptr) - mean;
      squares += d * d;
    }
    const double sd = std::sqrt(squares / 4);
    expect_close(mean, stat(1, j));
    expect_close(sd, stat(2, j), 1e-12);
    expect_close(sd * 100 / mean, stat(3, j), 1e-12);
    EXPECT_EQ("5", stats[4][j]);
  }
  EXPECT_TRUE(parent.exists("saida/campanha_graficos.gnu"));
  EXPECT_TRUE(
      fs::exists(parent.at("ensaios") / ("disparo \xC3\xA7 1") / "resultados" / "teste_serie.csv"));
}

// Python's csv module and pandas read the campaign's numbers back as the doubles written.
// Under a limit of 14 open files twelve folders asked to run eight at a time run fewer at a
// time, and every one completes.
TEST(Campaign, ALowLimitOfOpenFilesRunsFewerAtATime) {
  if (const char* wrapper = std::getenv("KORVEL_TEST_WRAPPER"); wrapper != nullptr && *wrapper)
    GTEST_SKIP() << "the wrapper (" << wrapper << ") needs open files of its own under the limit";
  CaseFolder parent = CaseFolder::bare();
  std::string names;
  for (int k = 1; k <= 12; ++k) {
    add_flat_case(parent, "f" + std::to_string(k), 100.0 * k);
    names += " f" + std::to_string(k);
  }
  const RunResult o =
      run_korvel_in(parent.root(), "--sem-html --trabalhos 8" + names, "ulimit -n 14; ");
  EXPECT_EQ(0, o.status) << o.out << o.err;
  EXPECT_EQ(std::string::npos, o.out.find("abertos demais")) << o.out;
  EXPECT_EQ("Campanha: 12 de 12 pastas completas", last_line(o.out));
  EXPECT_EQ(13u, records(parent.read("campanha.csv")).size());
}

// Whether the bytes are UTF-8 throughout (shortest forms, no surrogates).
bool valid_utf8(const std::string& s) {
  for (std::size_t k = 0; k < s.size();) {
    const auto b = static_cast<unsigned char>(s[k]);
    const std::size_t n = b < 0x80                ? 1
                          : b >= 0xC2 && b < 0xE0 ? 2
                          : b >= 0xE0 && b < 0xF0 ? 3
                          : b >= 0xF0 && b < 0xF5 ? 4
                                                  : 0;
    if (n == 0 || k + n > s.size()) return false;
    for (std::size_t i = 1; i < n; ++i)
      if ((static_cast<unsigned char>(s[k + i]) & 0xC0) != 0x80) return false;
    k += n;
  }
  return true;
}

// A folder's name in Windows-1252 (as copied from a FAT medium) is shown in UTF-8, its byte
// read as Windows-1252: the comparison files stay UTF-8 for every reader.
TEST(Campaign, AFolderNameNotInUtf8IsShownInUtf8) {
  CaseFolder parent = CaseFolder::bare();
  add_demo(parent, "disparo \xE7");  // "disparo ç", the 0xE7 of Windows-1252
  add_flat_case(parent, "plano", 500);
  const RunResult o = run_korvel_in(parent.root(), "'disparo \xE7' plano");
  ASSERT_EQ(0, o.status) << o.out << o.err;
  const std::string csv = parent.read("campanha.csv");
  EXPECT_TRUE(valid_utf8(csv));
  EXPECT_EQ("disparo \xC3\xA7", csv_rows(csv).at(1).at(0));
  const std::string html = parent.read("campanha.html");
  EXPECT_TRUE(valid_utf8(html));
  EXPECT_NE(std::string::npos, html.find(">disparo \xC3\xA7<")) << "the table's cell";
  // On a UTF-8 console the folder's heading is UTF-8 too, never the raw byte.
  const RunResult utf8 = run_korvel_in(parent.root(), "'disparo \xE7' plano", "LC_ALL=C.UTF-8 ");
  ASSERT_EQ(0, utf8.status) << utf8.out << utf8.err;
  EXPECT_NE(std::string::npos, utf8.out.find("========== pasta disparo \xC3\xA7: completa"))
      << utf8.out;
  EXPECT_TRUE(valid_utf8(utf8.out));
}

TEST(Campaign, PythonReadsTheCsvBack) {
  CaseFolder parent = CaseFolder::bare();
  add_demo(parent, "um, \"dois\"");
  add_flat_case(parent, "plano", 500);
  const RunResult o = run_korvel_in(parent.root(), "'um, \"dois\"' plano");
  ASSERT_EQ(0, o.status) << o.out << o.err;
  const std::string script =
      "import csv, sys\n"
      "rows = list(csv.reader(open('campanha.csv', newline='', encoding='utf-8')))\n"
      "try:\n"
      "    import pandas\n"
      "    frame = pandas.read_csv('campanha.csv', encoding='utf-8', float_precision='round_trip')\n"
      "except ImportError:\n"
      "    frame = None\n"
      "for i, row in enumerate(rows[1:]):\n"
      "    for j, name in enumerate(rows[0]):\n"
      "        if j < 4:\n"
      "            assert frame is None or frame[name][i] == row[j], (name, row[j])\n"
      "            continue\n"
      "        x = float(row[j])\n"
      "        assert repr(x) in (row[j], row[j] + '.0'), (row[j], repr(x))\n"
      "        assert frame is None or frame[name][i] == x, (name, frame[name][i], x)\n"
      "print(rows[1][0])\n";
  write_file(parent.at("check.py"), script);
  // Each Python there is, so that pandas is tried wherever one of them has it.
  const std::string command = "cd '" + parent.root().string() +
                              "' && for p in python3 /usr/bin/python3; do if command -v $p "
                              ">/dev/null; then $p check.py >> out.txt || exit 1; fi; done";
  ASSERT_EQ(0, std::system(command.c_str()));
  const std::string out = parent.read("out.txt");
  const std::string want = "um, \"dois\"\n";
  EXPECT_TRUE(out == want || out == want + want) << out;
}

// Ctrl-C (SIGINT to the campaign's process group) while the folders' plotters draw, and the
// campaign's own first draws of its overlays: each run removes its hidden files and ends its
// plotters, the campaign its own, the earlier images stay byte for byte, and the user reads one
// line, from the campaign.
TEST(Campaign, AnInterruptedCampaignLeavesTheEarlierImagesAndSaysSoOnce) {
  CaseFolder parent = CaseFolder::bare();
  const char* const folders[] = {"a", "b"};
  for (const char* name : folders) {
    add_demo(parent, name);
    parent.replace_line(std::string(name) + "/entrada/demo_caso.txt", 9, "1");
    parent.write(std::string(name) + "/resultados/demo_registro_empuxo.png", "anterior");
  }
  const std::string pids = parent.at("pids.txt").string();
  parent.write("hang.sh",
               "#!/bin/sh\nout=$(sed -n \"s/^set out '\\(.*\\)'.\\{0,1\\}$/\\1/p\" \"$1\")\n"
               "printf meia > \"$out\"\necho $$ >> '" +
                   pids + "'\nexec sleep 60\n");
  fs::permissions(parent.at("hang.sh"), fs::perms::owner_all);
  const char* wrapper = std::getenv("KORVEL_TEST_WRAPPER");
  const std::string command = "cd '" + parent.root().string() + "' && exec " +
                              (wrapper ? wrapper : "") + " '" KORVEL_BINARY "' --gnuplot '" +
                              parent.at("hang.sh").string() + "' a b </dev/null >out.txt 2>err.txt";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a process group, as a terminal's foreground job is
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  setpgid(pid, pid);
  const auto started = [&] {
    const std::string all = file_bytes(pids);
    return std::count(all.begin(), all.end(), '\n');
  };
  // The overlays' two first draws start before the folders do: two more are the folders'.
  for (int n = 0; n < 6000 && started() < 4; ++n) ::usleep(10000);
  kill(-pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  // The runs end on their own after the campaign: wait for their plotters and hidden files to go.
  const auto hidden_left = [&] {
    std::vector<std::string> left;
    for (const char* name : folders) {
      for (const auto& e : fs::directory_iterator(parent.at(name) / "resultados")) {
        const std::string file = e.path().filename().string();
        if (file[0] == '.') left.push_back(std::string(name) + "/" + file);
      }
    }
    for (const auto& e : fs::directory_iterator(parent.root())) {
      const std::string file = e.path().filename().string();
      if (file[0] == '.') left.push_back(file);
    }
    return left;
  };
  const std::string all = file_bytes(pids);
  for (std::size_t at = 0; at < all.size(); at = all.find('\n', at) + 1) {
    const std::string p = all.substr(at, all.find('\n', at) - at);
    EXPECT_TRUE(process_ended(p)) << p;
  }
  for (int n = 0; n < 500 && !hidden_left().empty(); ++n) ::usleep(20000);
  EXPECT_EQ(std::vector<std::string>{}, hidden_left());
  for (const char* name : folders) {
    EXPECT_EQ("anterior", parent.read(std::string(name) + "/resultados/demo_registro_empuxo.png"));
  }
  EXPECT_EQ("", parent.read("out.txt"));
  EXPECT_EQ(
      "INTERROMPIDO: os arquivos incompletos foram apagados; os que ainda nao tinham sido "
      "refeitos ficaram como estavam\n",
      parent.read("err.txt"));
}

}  // namespace

}  // namespace korvel
