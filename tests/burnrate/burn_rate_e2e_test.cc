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
#include "support/image_plotters.h"
#include "support/run_binary.h"
#include "support/tiny_png.h"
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

// With an ideal given as figures (entrada/korvel_ideal.csv, here typed by hand at 1000 m/s) the
// console checks the measured c* against that file's c*, and says whose it is.
TEST(BurnRateEndToEnd, TheGivenIdealsCstarChecksTheMeasuredOne) {
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "tests/cases/taxa_two_firings";
  const CaseFolder here = CaseFolder::bare();
  for (const char* firing : {"ensaio1", "ensaio2"}) {
    copy_tree(source / firing, here.at(firing));
    fs::create_directory(here.at(firing) / "resultados");
    fs::create_directory(here.at(firing) / "gnu");
  }
  write_file(here.at("ensaio1") / "entrada/korvel_ideal.csv",
             "grandeza,valor,unidade\ngamma,1.13,\ncstar,1000,m/s\n");
  const RunResult r = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa ensaio1 ensaio2");
  const std::string label =
      "  c* do ideal dado (entrada/korvel_ideal.csv, na pressao daquele arquivo, nao a Pmed) = ";
  const std::size_t at = r.out.find(label);
  ASSERT_NE(std::string::npos, at) << r.out;
  EXPECT_NEAR(1000, std::stod(r.out.substr(at + label.size())), 1e-9);
  // The measured c* of the same folder, printed before, over 1000.
  const std::size_t c = r.out.rfind(", c* = ", at);
  ASSERT_NE(std::string::npos, c) << r.out;
  const double measured = std::stod(r.out.substr(c + 7));
  const std::size_t q = r.out.find("c* / c* ideal = ", at);
  ASSERT_NE(std::string::npos, q);
  EXPECT_NEAR(measured / 1000, std::stod(r.out.substr(q + 16)), 1e-3);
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

// Burns parent/<name>.csv with the firing tool's arguments and imports it into parent/<name>
// with the import's.
void burn_and_import(const CaseFolder& parent, const std::string& name, const std::string& burn,
                     const std::string& import) {
  run_python(parent.root(), "bates_firing.py' " + name + ".csv " + burn);
  const RunResult r =
      run_korvel_in(parent.root(), "importar " + name + ".csv --pasta " + name + " " + import);
  ASSERT_EQ(0, r.status) << r.err;
}

bool has_line_starting(const std::string& text, const std::string& start) {
  for (const std::string& line : lines_of(text))
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// A grain of two segments that differ, the head end's 44 x 16 x 70 mm and the nozzle's
// 40 x 12 x 50 mm (free faces, webs of 14 mm both), burnt from the KNSB law by the firing tool
// and imported with --segmento: the grain file holds both rows, the mass is the geometry's,
// 1800 pi/4 ((0.044^2 - 0.016^2) 0.07 + (0.040^2 - 0.012^2) 0.05) = 269.1717 g, and both throats
// give the law back, no flag. A nozzle segment of 44 x 24 x 60 mm with one face inhibited, whose
// web of 10 mm closes 4 mm before the other's, still closes the web: its area stops there.
TEST(BurnRateEndToEnd, SegmentsThatDifferGiveTheLawBack) {
  const CaseFolder here = CaseFolder::bare();
  const std::string segments = " --segmento 0.044,0.016,0.07 --segmento 0.040,0.012,0.05";
  for (const auto& [name, throat] : {std::pair{"seg_8", "0.008"}, std::pair{"seg_6", "0.006"}}) {
    burn_and_import(here, name, std::string("--garganta ") + throat + segments + " --semente 41",
                    std::string("--garganta ") + throat + segments + " --densidade 1800");
  }
  const Grain g = segmented_grain({{0.044, 0.016, 0.07, 0}, {0.040, 0.012, 0.05, 0}}, 1800);
  EXPECT_EQ(grain_file_text(g), here.read("seg_8/entrada/korvel_grao.txt"));
  const std::string report = here.read("seg_8/entrada/seg_8_importacao.txt");
  EXPECT_NE(std::string::npos, report.find("  segmento 2: D = 0.04 m; d0 = 0.012 m; L0 = 0.05 m; "
                                           "E = 0\r\n"))
      << report;
  const RunResult r = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa seg_8 seg_6");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find("nao determinado")) << r.err;
  for (const char* name : {"seg_8", "seg_6"}) {
    SCOPED_TRACE(name);
    expect_law(
        laws_of(here.at(std::string(name) + "/resultados/" + name + "_taxa_lei.csv")).at("cstar"),
        5.13, 0.22);
    const std::string text = here.read(std::string(name) + "/resultados/" + name + "_taxa.txt");
    EXPECT_NE(std::string::npos, text.find("(g) =    2.691717E+02")) << text;
  }
  expect_law(laws_of(here.at("taxa_lei.csv")).at("media"), 5.13, 0.22, 0.03);

  const std::string closing = " --segmento 0.044,0.016,0.07 --segmento 0.044,0.024,0.06,1";
  burn_and_import(here, "fecha", "--garganta 0.008" + closing + " --semente 42",
                  "--garganta 0.008" + closing + " --densidade 1800");
  run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa fecha");
  EXPECT_NEAR(
      100, laws_of(here.at("fecha/resultados/fecha_taxa_lei.csv")).at("cstar").at("fecho_alma_pct"),
      1);
}

// Two firings of one motor on one throat (seeds apart) give no law by the average method: a note
// on the console and in taxa.txt, no media row, propelente.yaml only that note; the same folder
// named twice is refused before anything is written; a firing of another density is not pooled
// without --misturar, and with it is pooled under an AVISO.
TEST(BurnRateEndToEnd, RepeatsGiveNoAverageLawAndMixturesAreNotPooledSilently) {
  const CaseFolder here = CaseFolder::bare();
  fire_and_import(here, {"rep_1", 0.008, 5.13, 0.22, 51, 200});
  fire_and_import(here, {"rep_2", 0.008, 5.13, 0.22, 52, 200});
  const RunResult twice =
      run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa rep_1 ./rep_1");
  EXPECT_EQ(1, twice.status);
  EXPECT_EQ("ERRO: a pasta ./rep_1 aparece mais de uma vez em korvel taxa\n", twice.err);
  EXPECT_TRUE(fs::is_empty(here.at("rep_1/resultados")));
  EXPECT_FALSE(fs::exists(here.at("taxa.txt")));

  const RunResult r = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa rep_1 rep_2");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("  sem lei pelo metodo da media: as pressoes medias"))
      << r.out;
  const auto laws = laws_of(here.at("taxa_lei.csv"));
  EXPECT_EQ(1u, laws.count("cstar"));
  EXPECT_EQ(0u, laws.count("media"));
  const std::string yaml = here.read("propelente.yaml");
  EXPECT_FALSE(has_line_starting(yaml, "tabs:")) << yaml;
  EXPECT_TRUE(has_line_starting(yaml, "# NOTA: sem lei pelo metodo da media")) << yaml;
  EXPECT_NE(std::string::npos, here.read("taxa.txt").find("   NOTA: sem lei pelo m\xE9todo"));

  fire_and_import(here, {"outro_5", 0.0055, 5.13, 0.22, 53, 200});
  here.replace_line("outro_5/entrada/korvel_grao.txt", 5, "1700");
  fs::remove(here.at("taxa.txt"));
  const RunResult mixed =
      run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa rep_1 outro_5");
  EXPECT_EQ(1, mixed.status);
  EXPECT_NE(std::string::npos,
            mixed.err.find("ERRO: os ensaios tem densidades de 1700 a 1800 kg/m3"))
      << mixed.err;
  EXPECT_FALSE(fs::exists(here.at("taxa.txt")));
  const RunResult pooled =
      run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa --misturar rep_1 outro_5");
  EXPECT_EQ(0, pooled.status) << pooled.err;
  EXPECT_NE(std::string::npos, pooled.err.find("AVISO: ensaios com densidades de 1700 a 1800"))
      << pooled.err;
  EXPECT_TRUE(has_line_starting(here.read("propelente.yaml"), "tabs:"));
}

// A pressure that is no absolute chamber pressure fails its folder alone with one line naming
// the folder, the cause and the option, and nothing is written: gauge read as absolute (the
// generator's pressure less 1 atm), one sample at -1e9 Pa, a constant channel.
TEST(BurnRateEndToEnd, APressureThatIsNoAbsoluteOneIsRefusedByFolder) {
  const CaseFolder here = CaseFolder::bare();
  fire_and_import(here, {"bom", 0.008, 5.13, 0.22, 61, 200});
  for (const char* name : {"relativa", "pico", "constante"})
    copy_tree(here.at("bom"), here.at(name));
  std::string gauge, spike, constant;
  int k = 0;
  for (const std::string& line : lines_of(here.read("bom/entrada/bom.txt"))) {
    std::istringstream in(line);
    double t, F, P;
    in >> t >> F >> P;
    const std::string head = csv_number(t) + " " + csv_number(F) + " ";
    gauge += head + csv_number(P - 101325) + "\r\n";
    spike += head + csv_number(k++ == 300 ? -1e9 : P) + "\r\n";
    constant += head + "3000000\r\n";
  }
  here.write("relativa/entrada/bom.txt", gauge);
  here.write("pico/entrada/bom.txt", spike);
  here.write("constante/entrada/bom.txt", constant);
  const RunResult r =
      run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa bom relativa pico constante");
  EXPECT_EQ(1, r.status);
  const std::pair<const char*, const char*> faults[] = {
      {"pasta relativa: ERRO: ./entrada/bom.txt: a pressao antes da ignicao", "--pressao-relativa"},
      {"pasta pico: ERRO: ./entrada/bom.txt: a pressao medida e negativa na linha 301",
       "--pressao-relativa"},
      {"pasta constante: ERRO: ./entrada/bom.txt: a pressao medida e constante", "--pressao"}};
  for (const auto& [says, option] : faults) {
    SCOPED_TRACE(says);
    int found = 0;
    for (const std::string& line : lines_of(r.err))
      if (line.rfind(says, 0) == 0 && line.find(option) != std::string::npos) ++found;
    EXPECT_EQ(1, found) << r.err;
  }
  for (const char* name : {"relativa", "pico", "constante"})
    EXPECT_TRUE(fs::is_empty(here.at(std::string(name) + "/resultados"))) << name;
}

// The Olympus hot fire (KORVEL_REALDATA): seven segments of two cores, its pressure reading
// 0.051 MPa at rest. Imported without --pressao-relativa the import names that reading; with it,
// the record's first pressure is pa. korvel taxa then flags n (Kn moves some 7 % while the
// pressure doubles) and propelente.yaml holds the law only as comments.
TEST(BurnRateEndToEnd, TheOlympusRecordDoesNotDetermineItsLaw) {
  const char* dir = std::getenv("KORVEL_REALDATA");
  const fs::path source = fs::path(dir ? dir : "") / "olympus_knsb_hotfire1_thrust_pressure.csv";
  if (!dir || !fs::exists(source)) GTEST_SKIP() << "no measured records here";
  const std::string grain =
      " --garganta 0.037 --saida 0.1047 --massa 19840 --densidade 1656.01"
      " --segmento 0.11427,0.04644,0.20103 --segmento 0.11456,0.04515,0.19405"
      " --segmento 0.11470,0.04558,0.20278 --segmento 0.11472,0.04534,0.19436"
      " --segmento 0.11449,0.06060,0.20418 --segmento 0.11477,0.06049,0.19872"
      " --segmento 0.11474,0.06064,0.19332";
  const CaseFolder here = CaseFolder::bare();
  const RunResult plain =
      run_korvel_in(here.root(), "importar '" + source.string() + "' --pasta absoluta" + grain);
  ASSERT_EQ(0, plain.status) << plain.err;
  EXPECT_NE(std::string::npos, plain.out.find("AVISO: a pressao le 51017.3 Pa em repouso"))
      << plain.out;
  // The geometry's 18727.3 g against the 19840 g weighed.
  EXPECT_NE(std::string::npos, plain.out.find("difere 5.94 % da massa da geometria do grao, "
                                              "18727.3 g"))
      << plain.out;
  const RunResult relative = run_korvel_in(
      here.root(), "importar '" + source.string() + "' --pasta olympus --pressao-relativa" + grain);
  ASSERT_EQ(0, relative.status) << relative.err;
  EXPECT_EQ(std::string::npos, relative.out.find("em repouso")) << relative.out;
  const std::string record = here.read("olympus/entrada/olympus_knsb_hotfire1_thrust_pressure.txt");
  EXPECT_EQ(0u, record.find("0 0 101325\r\n"));
  const RunResult r = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa olympus");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("AVISO: n nao determinado por este ensaio")) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("explica so")) << r.err;
  const std::string yaml = here.read("olympus/resultados/propelente.yaml");
  for (const std::string& line : lines_of(yaml)) EXPECT_EQ('#', line[0]) << line;
  EXPECT_TRUE(has_line_starting(yaml, "# AVISO: lei de queima NAO determinada")) << yaml;
  // Given twice (a copy: a repeat on the same throat), no average law, each firing named.
  copy_tree(here.at("olympus"), here.at("repetido"));
  const RunResult two =
      run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa olympus repetido");
  EXPECT_EQ(0, two.status) << two.err;
  EXPECT_EQ(0u, laws_of(here.at("taxa_lei.csv")).count("media"));
  const std::string text = here.read("taxa.txt");
  EXPECT_NE(std::string::npos, text.find("   AVISO: o ensaio 2 n\xE3o determina n sozinho ("))
      << text;
}

// A plotter that fails, is killed or writes no image leaves the earlier image as it was and
// nothing hidden; a plotter that draws puts its whole image in place. A disk that fills while
// a firing's files are written leaves the earlier ones, every one.
TEST(BurnRateEndToEnd, AnImageOrAFileTakesItsNameOnlyWhenWhole) {
  const fs::path source = fs::path(KORVEL_SOURCE_DIR) / "tests/cases/taxa_two_firings";
  const CaseFolder here = CaseFolder::bare();
  copy_tree(source / "ensaio1", here.at("ensaio1"));
  const fs::path results = here.at("ensaio1/resultados");
  fs::create_directory(results);
  fs::create_directory(here.at("ensaio1/gnu"));
  const fs::path image = results / "ensaio1_taxa.png";
  write_file(image, "anterior");
  for (const ImagePlotter& p : image_plotters("taxa")) {
    SCOPED_TRACE(p.what);
    write_image_plotter(here.root(), p);
    const RunResult r = run_korvel_in(
        here.root(), "--gnuplot '" + here.at("plotter.sh").string() + "' taxa ensaio1");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(p.drawn,
              r.err.find("AVISO: o grafico ./resultados/ensaio1_taxa.png") == std::string::npos)
        << r.err;
    EXPECT_EQ(p.drawn ? tiny_png("taxa") : "anterior", file_bytes(image));
    EXPECT_EQ(std::vector<std::string>{}, hidden_names(results));
    EXPECT_EQ(std::vector<std::string>{}, hidden_names(here.at("ensaio1/gnu")));
  }
  // The disk fills at the law's file: the report, the steps and the propellant file of the
  // earlier run stay, and no file of the new run takes a name.
  std::map<std::string, std::string> before;
  for (const char* name : {"ensaio1_taxa.txt", "ensaio1_taxa.csv", "propelente.yaml"}) {
    write_file(results / name, std::string("anterior ") + name);
    before[name] = file_bytes(results / name);
  }
  fs::remove(results / "ensaio1_taxa_lei.csv");
  fs::create_symlink("/dev/full", results / "ensaio1_taxa_lei.csv");
  const RunResult full = run_korvel_in(here.root(), std::string(kNoPlotter) + "taxa ensaio1");
  EXPECT_EQ(1, full.status);
  EXPECT_NE(std::string::npos, full.err.find("(disco cheio)")) << full.err;
  for (const auto& [name, bytes] : before) EXPECT_EQ(bytes, file_bytes(results / name)) << name;
  EXPECT_EQ(std::vector<std::string>{}, hidden_names(results));
}

}  // namespace

}  // namespace korvel
