// A campaign of the real binary judged by the certification rules: five firings of one motor
// with a stated delay of 6 s, one of them 20 % stronger and one with its charge 2 s late.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// At 100 Hz: quiet for 0.5 s (samples 0..49), P newtons for samples 50..149, quiet, then a
// charge of 50 N for the five samples from charge on, in a record of 10 s. Trapezoids give
// Itc = P x 1 s exactly (100 intervals of 0.01 s at P, the two halves at the edges making one).
void add_firing(const CaseFolder& parent, const std::string& name, double P, int charge) {
  const fs::path root = parent.at(name);
  for (const char* sub : {"entrada", "resultados", "gnu"}) fs::create_directories(root / sub);
  CaseFolder scratch;
  CaseInputs in;
  in.ti = "0.4";
  in.tf = "1.6";
  in.nmax = "1100";
  in.M = "0.2";
  scratch.write_inputs(in);
  std::string record;
  for (int i = 0; i < 1000; ++i) {
    double F = 0;
    if (i >= 50 && i < 150) F = P;
    if (i >= charge && i < charge + 5) F = 50;
    record += std::to_string(i / 100.0) + " " + std::to_string(F) + "\n";
  }
  scratch.write("entrada/registro.txt", record);
  scratch.write("entrada/korvel_motor.txt", "29\n124\n0.5\n6\nEquipe\n");
  copy_tree(scratch.root() / "entrada", root / "entrada");
}

std::vector<std::string> fields_of(const std::string& row) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : row) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

}  // namespace

// The mean impulse is (4 x 300 + 360) / 5 = 312 N.s, a high-power motor: firing d lies 48/312 =
// 15.38 % above it, beyond the 10 % of the lot; the others 3.85 % below. The impulse's standard
// deviation, sqrt((4 x 12^2 + 48^2) / 4) = 26.83 N.s, is 8.60 % of the mean, beyond 6.7 %. The
// burn falls through 5 % of its peak at 1.49 + 0.0095 s; a charge of 50 N from sample 750 rises
// through 15 N at 7.49 + 0.003 s: a delay of 5.9935 s against the 6 s stated, within the 1.5 s
// allowed (20 % of 6 s is less); firing e's charge, 2 s later, is 1.9935 s late and breaks it.
// The average thrusts lie within 20 % of theirs; no firing gives its site's pressure.
TEST(SeriesRulesRun, TheFiringsBreakingTheImpulseAndTheDelayRulesAreNamed) {
  const CaseFolder parent = CaseFolder::bare();
  add_firing(parent, "a", 300, 750);
  add_firing(parent, "b", 300, 750);
  add_firing(parent, "c", 300, 750);
  add_firing(parent, "d", 360, 750);
  add_firing(parent, "e", 300, 950);
  const RunResult r = run_korvel_in(parent.root(), "a b c d e --trabalhos 2");
  ASSERT_EQ(0, r.status) << r.out << r.err;
  std::map<std::string, std::vector<std::string>> rows;  // "pasta/regra"
  for (const std::string& row : records(parent.read("campanha_certificacao.csv"))) {
    const std::vector<std::string> f = fields_of(row);
    ASSERT_EQ(7u, f.size()) << row;
    rows[f[0] + "/" + f[1]] = f;
  }
  EXPECT_EQ("valor", rows["pasta/regra"][2]);
  struct Want {
    const char* key;
    double value;  // NaN: none
    double within;
    const char* verdict;
  };
  const double nan = std::nan("");
  const Want wants[] = {
      {"/ensaios", 5, 0, "cumpre"},
      {"/desvio_impulso", 100 * std::sqrt(720.0) / 312, 1e-4, "nao cumpre"},
      {"/impulso_lote", 100 * 48.0 / 312, 1e-4, "nao cumpre"},
      {"/retardo", 1.9935, 1e-6, "nao cumpre"},
      {"/empuxo_medio", nan, 0, "cumpre"},
      {"/nivel_do_mar", 0, 0, "indeterminada"},
      {"d/impulso_lote", 100 * 48.0 / 312, 1e-4, "nao cumpre"},
      {"a/impulso_lote", -100 * 12.0 / 312, 1e-4, "cumpre"},
      {"e/impulso_lote", -100 * 12.0 / 312, 1e-4, "cumpre"},
      {"e/retardo", 1.9935, 1e-6, "nao cumpre"},
      // Its peak of 360 N puts 5 % at 18 N, which the charge crosses at 7.49 + 0.0036 s.
      {"d/retardo", 7.4936 - 1.4995 - 6, 1e-6, "cumpre"},
      {"a/retardo", 5.9935 - 6, 1e-6, "cumpre"},
      {"d/empuxo_medio", nan, 0, "cumpre"},
      {"e/nivel_do_mar", nan, 0, "indeterminada"},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.key);
    ASSERT_EQ(1u, rows.count(w.key));
    const std::vector<std::string>& f = rows[w.key];
    EXPECT_EQ(w.verdict, f[5]);
    if (!std::isnan(w.value)) {
      EXPECT_NEAR(w.value, std::stod(f[2]), w.within);
    }
  }
  EXPECT_EQ("1.5", rows["e/retardo"][4]);  // the tolerance of a 6 s delay
  for (const char* name : {"a", "b", "c"}) {
    for (const char* rule : {"empuxo_medio", "impulso_lote", "retardo"}) {
      SCOPED_TRACE(std::string(name) + "/" + rule);
      EXPECT_EQ("cumpre", rows[std::string(name) + "/" + rule][5]);
    }
  }
  const std::string text = parent.read("campanha_certificacao.txt");
  EXPECT_NE(std::string::npos, text.find("\r\n   d: impulso_lote (+15.4 % da media)"));
  EXPECT_NE(std::string::npos, text.find("\r\n   e: retardo (retardo 7.994 s, declarado 6 s, "
                                         "tolerancia 1.5 s)"));
  EXPECT_NE(std::string::npos, text.find("\r\n   a: nenhuma; indeterminadas: nivel_do_mar"));
  EXPECT_NE(std::string::npos, text.find("\r\n   s\xE9"
                                         "rie: nao cumpre\r\n"));
  const std::string page = parent.read("campanha.html");
  EXPECT_NE(std::string::npos, page.find("<tr data-ensaio=\"d\"><th>d</th><td>impulso_lote ("));
  EXPECT_NE(std::string::npos, page.find("<tr data-ensaio=\"e\"><th>e</th><td>retardo ("));
}

}  // namespace korvel
