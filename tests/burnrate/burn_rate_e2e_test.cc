// `korvel taxa` of the real binary: on stand files of BATES motors burnt from known laws
// (tools/bates_firing.py, imported with korvel importar), on a committed case against its
// independent calculation, and on faulty folders beside good ones.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/grain_file.h"
#include "support/case_folder.h"
#include "support/run_binary.h"
#include "text/csv.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// The plots are not drawn: no program has this name, so each gives a warning.
constexpr char kNoPlotter[] = "--gnuplot ./sem_gnuplot ";

// The grain the firing tool burns by default: two KNSB segments, 44 mm by 16 mm by 70 mm.
const Grain kGrain{2, 0.044, 0.016, 0.07, 1800, 0};

struct Firing {
  const char* name;
  double Dg;  // throat [m]
  double a;   // law [mm/s, P in MPa]
  double n;
  int seed;
  int rate;  // Hz
};

void run_python(const fs::path& dir, const std::string& args) {
  const std::string command = "cd '" + dir.string() +
                              "' && '" KORVEL_PYTHON "' '" KORVEL_SOURCE_DIR "/tools/" + args +
                              " >/dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
}

// Burns the firing into parent/<name>.csv and imports it into parent/<name> with the grain's
// options, as a user does; the propellant mass is the grain's (no --massa) or, with mass_ratio,
// --massa of that many times it (which the import warns of beyond 2 %).
void fire_and_import(const CaseFolder& parent, const Firing& f, double mass_ratio = 1) {
  const std::string name = f.name;
  run_python(parent.root(), "bates_firing.py' " + name + ".csv --garganta " + csv_number(f.Dg) +
                                " --a " + csv_number(f.a) + " --n " + csv_number(f.n) +
                                " --semente " + std::to_string(f.seed) + " --frequencia " +
                                std::to_string(f.rate));
  const std::string mass =
      mass_ratio == 1 ? "" : " --massa " + csv_number(1000 * mass_ratio * grain_mass(kGrain));
  const RunResult r = run_korvel_in(
      parent.root(), "importar " + name + ".csv --pasta " + name + mass + " --garganta " +
                         csv_number(f.Dg) + " --graos " + std::to_string(kGrain.N) +
                         " --diametro-grao " + csv_number(kGrain.D) + " --nucleo " +
                         csv_number(kGrain.d0) + " --comprimento-grao " + csv_number(kGrain.L0) +
                         " --densidade " + csv_number(kGrain.rho));
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(mass_ratio == 1, r.out.find("AVISO: a massa de propelente") == std::string::npos)
      << r.out;
  EXPECT_EQ(grain_file_text(kGrain), parent.read(name + "/entrada/korvel_grao.txt"));
}

// The rows of a _lei.csv file by method, each field by its column's name.
std::map<std::string, std::map<std::string, double>> laws_of(const fs::path& csv) {
  std::istringstream in(file_bytes(csv));
  std::vector<std::string> columns;
  std::map<std::string, std::map<std::string, double>> laws;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (columns.empty()) {
      columns = fields;
      continue;
    }
    for (std::size_t k = 1; k < fields.size() && k < columns.size(); ++k)
      laws[fields[0]][columns[k]] = std::strtod(fields[k].c_str(), nullptr);
  }
  return laws;
}

// The law comes back: n within 0.02, a within 3 %, the web closed within 1 %; a in SI units
// is a 1e-3 / 1e6^n.
void expect_law(const std::map<std::string, double>& got, double a, double n, double dn = 0.02) {
  EXPECT_NEAR(n, got.at("n"), dn);
  EXPECT_NEAR(1, got.at("a_mm_s_MPa") / a, 0.03) << got.at("a_mm_s_MPa");
  EXPECT_NEAR(100, got.at("fecho_alma_pct"), 1);
  EXPECT_NEAR(1, got.at("a_SI") / (got.at("a_mm_s_MPa") * 1e-3 / std::pow(1e6, got.at("n"))),
              1e-12);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// KNSB (coarse, a = 5.13 mm/s, n = 0.22) on throats of 8 and 5.5 mm, near 2.5 and 6.5 MPa, and
// KNSU (8.26 mm/s, 0.319) near 8.5 MPa: each firing's c* method gives its law back, and the two
// KNSB firings give it by the average method (n within 0.03) and by their pooled steady samples.
TEST(BurnRateEndToEnd, FiringsBurntFromAKnownLawGiveItBack) {
  const Firing knsb[] = {{"knsb_8", 0.008, 5.13, 0.22, 27, 1000},
                         {"knsb_55", 0.0055, 5.13, 0.22, 28, 1000}};
  const Firing knsu{"knsu_7", 0.007, 8.26, 0.319, 29, 1000};
  const CaseFolder here = CaseFolder::bare();
  for (const Firing& f : knsb) fire_and_import(here, f);
  fire_and_import(here, knsu);
  const RunResult two = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa knsb_8 knsb_55");
  EXPECT_EQ(0, two.status) << two.err;
  const RunResult one = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa knsu_7");
  EXPECT_EQ(0, one.status) << one.err;
  for (const Firing& f : {knsb[0], knsb[1], knsu}) {
    SCOPED_TRACE(f.name);
    const fs::path lei = here.at(std::string(f.name) + "/resultados/" + f.name + "_taxa_lei.csv");
    const auto laws = laws_of(lei);
    ASSERT_EQ(1u, laws.count("cstar"));
    expect_law(laws.at("cstar"), f.a, f.n);
  }
  const auto together = laws_of(here.at("taxa_lei.csv"));
  ASSERT_EQ(2u, together.size());
  expect_law(together.at("cstar"), 5.13, 0.22);
  expect_law(together.at("media"), 5.13, 0.22, 0.03);
  EXPECT_NE(std::string::npos, file_bytes(here.at("propelente.yaml")).find("  - minPressure: "));
}

// tests/cases/taxa_two_firings: two KNSB firings at 200 Hz (tools/bates_firing.py, seeds 101 and
// 102; the second on a 6.2 mm throat with three 60 mm segments of one inhibited face, and an
// apostrophe in its title), imported with korvel importar. Every file of `korvel taxa` is
// expected_taxa.py's, byte for byte, and no other is written.
TEST(BurnRateEndToEnd, EveryFileOfTwoFiringsIsTheIndependentCalculations) {
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "tests/cases/taxa_two_firings";
  const CaseFolder here = CaseFolder::bare();
  for (const char* firing : {"ensaio1", "ensaio2"}) {
    copy_tree(source / firing, here.at(firing));
    fs::create_directory(here.at(firing) / "resultados");
    fs::create_directory(here.at(firing) / "gnu");
  }
  const RunResult r = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa ensaio1 ensaio2");
  EXPECT_EQ(0, r.status) << r.err;
  std::set<fs::path> expected;
  for (const auto& e : fs::recursive_directory_iterator(source / "expected")) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), source / "expected");
    expected.insert(rel);
    SCOPED_TRACE(rel.string());
    const std::string want = file_bytes(e.path());
    EXPECT_TRUE(want == (rel == "console.txt" ? r.out : file_bytes(here.root() / rel)));
  }
  std::set<fs::path> written;
  for (const auto& e : fs::recursive_directory_iterator(here.root())) {
    const fs::path rel = fs::relative(e.path(), here.root());
    if (e.is_regular_file() && rel.filename().string()[0] != '.' &&
        rel.string().find("/entrada/") == std::string::npos)
      written.insert(rel);
  }
  written.insert("console.txt");
  EXPECT_EQ(expected, written);
  const std::vector<std::string> warnings = lines_of(r.err);
  ASSERT_EQ(3u, warnings.size()) << r.err;
  EXPECT_EQ(0u, warnings[0].find("pasta ensaio1: AVISO: o grafico ./resultados/ensaio1_taxa.png"));
  EXPECT_EQ(0u, warnings[1].find("pasta ensaio2: AVISO: o grafico ./resultados/ensaio2_taxa.png"));
  EXPECT_EQ(0u, warnings[2].find("AVISO: o grafico taxa.png nao foi desenhado"));
}

// With the firing's formulation (KNSB 65/35) the console gives the ideal c* at the firing's mean
// pressure (2.526 MPa: 909.3 m/s by NASA's equilibrium program, CEA 2002 through rocketcea) and
// the measured c* over it; a bad formulation fails that folder alone with one line.
TEST(BurnRateEndToEnd, TheIdealCstarOfTheFormulationChecksTheMeasuredOne) {
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "tests/cases/taxa_two_firings";
  const CaseFolder here = CaseFolder::bare();
  for (const char* firing : {"ensaio1", "ensaio2"}) {
    copy_tree(source / firing, here.at(firing));
    fs::create_directory(here.at(firing) / "resultados");
    fs::create_directory(here.at(firing) / "gnu");
  }
  write_file(here.at("ensaio1") / "entrada/korvel_formulacao.txt", "KNO3:65\nsorbitol:35\n");
  write_file(here.at("ensaio2") / "entrada/korvel_formulacao.txt", "KNO3:65\nmelado:35\n");
  const RunResult r = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa ensaio1 ensaio2");
  EXPECT_EQ(1, r.status);
  const std::size_t at = r.out.find("  c* ideal da formulacao a Pmed = ");
  ASSERT_NE(std::string::npos, at) << r.out;
  EXPECT_NEAR(909.3, std::stod(r.out.substr(at + 34)), 0.5);
  EXPECT_NE(std::string::npos, r.err.find("pasta ensaio2: ERRO: ./entrada/korvel_formulacao.txt: "
                                          "formulacao: ingrediente desconhecido \"melado\""))
      << r.err;
}

// Each faulty folder gives one line naming it and the cause, writes nothing, and the others go
// on; a web that closes at 130 % (the mass of the case 30 % above the grain's) is a warning.
TEST(BurnRateEndToEnd, AFaultyFolderFailsAloneWithOneLine) {
  const CaseFolder here = CaseFolder::bare();
  fire_and_import(here, {"bom", 0.008, 5.13, 0.22, 31, 200});
  fire_and_import(here, {"massa_errada", 0.008, 5.13, 0.22, 32, 200}, 1.3);
  for (const char* name : {"sem_grao", "nucleo_largo", "sem_pressao", "em_bar", "poucos_pontos"})
    copy_tree(here.at("bom"), here.at(name));
  fs::remove(here.at("sem_grao/entrada/korvel_grao.txt"));
  write_grain_file(here.at("nucleo_largo/entrada/korvel_grao.txt").string(),
                   {2, 0.044, 0.044, 0.07, 1800, 0});
  std::string two_columns, in_bar, at_8_hz;
  int k = 0;
  for (const std::string& line : lines_of(here.read("bom/entrada/bom.txt"))) {
    std::istringstream in(line);
    double t, F, P;
    in >> t >> F >> P;
    two_columns += csv_number(t) + " " + csv_number(F) + "\r\n";
    in_bar += csv_number(t) + " " + csv_number(F) + " " + csv_number(P / 1e5) + "\r\n";
    if (k++ % 25 == 0) at_8_hz += line + "\n";
  }
  here.write("sem_pressao/entrada/bom.txt", two_columns);
  here.write("em_bar/entrada/bom.txt", in_bar);
  // Every 25th sample of 200 Hz: some 18 of the burn's are steady.
  here.write("poucos_pontos/entrada/bom.txt", at_8_hz);
  here.replace_line("poucos_pontos/entrada/bom_caso.txt", 6, "8");

  const std::vector<std::string> folders = {
      "bom", "sem_grao", "nucleo_largo", "sem_pressao", "em_bar", "poucos_pontos", "massa_errada"};
  std::string args = std::string(kNoPlotter) + "taxa";
  for (const std::string& f : folders) args += " " + f;
  const RunResult r = run_korvel_in(here.root(), args);
  EXPECT_EQ(1, r.status);
  struct Fault {
    const char* folder;
    const char* says;
  };
  const Fault faults[] = {
      {"sem_grao", "ERRO: ./entrada/korvel_grao.txt: falta o arquivo do grao"},
      {"nucleo_largo", "ERRO: ./entrada/korvel_grao.txt, linha 3: o nucleo d0 = 0.044 m"},
      {"sem_pressao", "ERRO: ./entrada/bom.txt: sem a pressao medida"},
      {"em_bar", "ERRO: ./entrada/bom.txt: a pressao medida nunca passa da pressao ambiente"},
      {"poucos_pontos", "pontos estaveis (P acima de Pmax/2, s entre 5 % e 95 % da alma)"},
  };
  const std::vector<std::string> err = lines_of(r.err);
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.folder);
    const std::string prefix = std::string("pasta ") + f.folder + ": ";
    int lines = 0;
    for (const std::string& line : err) {
      if (line.find(prefix) != 0 || line.find("grafico") != std::string::npos) continue;
      ++lines;
      EXPECT_NE(std::string::npos, line.find(f.says)) << line;
    }
    EXPECT_EQ(1, lines) << r.err;
    EXPECT_TRUE(fs::is_empty(here.at(std::string(f.folder) + "/resultados")));
  }
  EXPECT_NE(std::string::npos, r.err.find("pasta massa_errada: AVISO: o fecho da alma e de 13"))
      << r.err;
  EXPECT_NE(std::string::npos,
            here.read("massa_errada/resultados/massa_errada_taxa.txt")
                .find("   AVISO: o fecho da alma difere de 100 % em mais de 20 %"));
  EXPECT_TRUE(fs::exists(here.at("bom/resultados/bom_taxa_lei.csv")));
  EXPECT_NE(std::string::npos, here.read("taxa.txt")
                                   .find("#  Pastas que falharam = sem_grao, nucleo_largo, "
                                         "sem_pressao, em_bar, poucos_pontos"));
  EXPECT_NE(std::string::npos,
            r.out.find("Taxa: 2 de 7 pastas completas; falhou: sem_grao, nucleo_largo, "
                       "sem_pressao, em_bar, poucos_pontos"));

  // Alone, a folder's fault is the line without the folder's name, and the status 1.
  const RunResult alone = run_korvel_in(here.at("sem_grao"), std::string(kNoPlotter) + "taxa .");
  EXPECT_EQ(1, alone.status);
  EXPECT_EQ(0u, alone.err.find("ERRO: ./entrada/korvel_grao.txt: falta o arquivo do grao"));
  EXPECT_EQ(1u, lines_of(alone.err).size());
}

}  // namespace

}  // namespace korvel
