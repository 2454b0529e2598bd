// Whole runs of the real binary on records that carry the measured chamber pressure as a third
// number: a synthetic burn whose pressure and thrust come from a known c* and Cf, the same burn
// with its pressure in psi read as Pa, a record where only some lines have the pressure, and a
// record of two columns with plots, which gets no file of the pressure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

constexpr double kPa = 101325.0;
constexpr double kDg = 0.006;  // the throat of CaseInputs
constexpr double kCf = 1.45;
constexpr double kCstar = 650.0;
constexpr int kW = 1000;

double throat_area() { return 0.7853981633974483 * kDg * kDg; }

// A burn from 0.5 s to 2.5 s on an absolute pressure pa at rest; F = Cf Pm Ag while it burns.
struct Burn {
  std::vector<double> F, Pm;
};

Burn synthetic_burn() {
  Burn b;
  for (int k = 0; k < 3000; ++k) {
    const double t = k / double(kW);
    const bool burning = t >= 0.5 && t <= 2.5;
    const double P = burning ? kPa + 40e5 * std::sqrt(std::sin(M_PI * (t - 0.5) / 2.0)) : kPa;
    b.Pm.push_back(P);
    b.F.push_back(burning ? kCf * P * throat_area() : 0.0);
  }
  return b;
}

std::string record_of(const Burn& b, double P_scale, int every = 1) {
  std::string text;
  char line[96];
  for (std::size_t k = 0; k < b.F.size(); ++k) {
    if (k % static_cast<std::size_t>(every) == 0) {
      std::snprintf(line, sizeof line, "%.6f %.17g %.17g\n", static_cast<double>(k) / kW, b.F[k],
                    b.Pm[k] * P_scale);
    } else {
      std::snprintf(line, sizeof line, "%.6f %.17g\n", static_cast<double>(k) / kW, b.F[k]);
    }
    text += line;
  }
  return text;
}

// The burn window is 0.5 .. 2.5 s, samples 501 .. 2501; It sums the intervals that end at them,
// and so does the pressure integral; the mass is the one that makes c* = kCstar.
double mass_for(const Burn& b) {
  double integral = 0;
  for (int i = 501; i <= 2501; ++i) integral += (b.Pm[i - 2] + b.Pm[i - 1]) / 2 / kW;
  return throat_area() * integral / kCstar;
}

CaseFolder burn_case(const Burn& b, const std::string& record) {
  CaseFolder folder;
  CaseInputs in;
  in.ti = "0.5";
  in.tf = "2.5";
  in.w = std::to_string(kW);
  in.nmax = "10000";
  char M[40];
  std::snprintf(M, sizeof M, "%.17g", mass_for(b));
  in.M = M;
  folder.write_inputs(in);
  folder.write("entrada/registro.txt", record);
  return folder;
}

// The value after the label of a line of the report.
double value_of(const std::string& report, const std::string& label) {
  for (const std::string& line : records(report)) {
    if (line.rfind(label, 0) == 0) return std::stod(line.substr(label.size()));
  }
  ADD_FAILURE() << "no line " << label;
  return NAN;
}

std::vector<std::string> warnings(const std::string& report) {
  std::vector<std::string> out;
  for (const std::string& line : records(report)) {
    if (line.rfind("   AVISO: ", 0) == 0) out.push_back(line.substr(10, 20));
  }
  return out;
}

TEST(MeasuredPressure, RecoversKnownCstarAndCf) {
  const Burn b = synthetic_burn();
  CaseFolder folder = burn_case(b, record_of(b, 1.0));
  const RunResult o = run_korvel_in(folder.root());
  ASSERT_EQ(0, o.status) << o.err;
  const std::string report = folder.read("resultados/teste_pressao.txt");
  struct Case {
    const char* label;
    double want;
  };
  const Case cases[] = {
      {"   c*m  = Ag * IPm / M (m/s) = ", kCstar},
      {"   Cfm  = It / (Ag * IPm) = ", kCf},
      {"   Cfmd = mediana de F / (Pm Ag) = ", kCf},
      {"   Pmax_m = press\xE3"
       "o medida m\xE1"
       "xima (Bar) = ",
       (kPa + 40e5) / 1e5},
      {"   tPmax  = tempo original da press\xE3"
       "o medida m\xE1"
       "xima (s) = ",
       1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(c.want, value_of(report, c.label), 1e-3 * c.want);
  }
  EXPECT_TRUE(warnings(report).empty());
  const std::string log = folder.read("resultados/teste_saida_H.txt");
  EXPECT_NE(std::string::npos, log.find(" vai come\xE7"
                                        "ar a escrita da sa\xED"
                                        "da de press\xE3"
                                        "o medida\r\n"));
}

TEST(MeasuredPressure, PsiReadAsPaGivesTheWarnings) {
  const Burn b = synthetic_burn();
  CaseFolder folder = burn_case(b, record_of(b, 1 / 6894.757293168));
  const RunResult o = run_korvel_in(folder.root());
  ASSERT_EQ(0, o.status) << o.err;
  const std::vector<std::string> want = {"Cfm fora de 0,8 a 2,",
                                         "efici\xEA"
                                         "ncia de c* aci",
                                         "a press\xE3"
                                         "o medida nun"};
  const std::string report = folder.read("resultados/teste_pressao.txt");
  EXPECT_EQ(want, warnings(report));
  EXPECT_NE(std::string::npos, report.find("unidade da press\xE3"
                                           "o (Pa, n\xE3"
                                           "o psi nem bar)"));
}

TEST(MeasuredPressure, SomeLinesWithoutPressureGoOnWithout) {
  const Burn b = synthetic_burn();
  CaseFolder folder = burn_case(b, record_of(b, 1.0, 2));
  const RunResult o = run_korvel_in(folder.root());
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_EQ(
      " AVISO: o registro tem o terceiro numero (pressao da camara) em so 1500 de 3000 "
      "linhas; a pressao medida nao sera usada\r\n",
      o.out);
  EXPECT_FALSE(folder.exists("resultados/teste_pressao.txt"));
  const std::string log = folder.read("resultados/teste_saida_H.txt");
  EXPECT_NE(std::string::npos, log.find("da c\xE9"
                                        "lula de carga\r\n AVISO: o registro tem o terceiro n\xFA"
                                        "mero"));
}

TEST(MeasuredPressure, TwoColumnsWithPlotsMakeNoPressureFiles) {
  CaseFolder folder;
  folder.write_inputs(CaseInputs{});
  folder.replace_line("entrada/caso.txt", 9, "1");  // graficos
  std::string record;
  for (int k = 0; k < 100; ++k) {
    record += std::to_string(k / 100.0) + " " + (k > 10 && k < 80 ? "50.0" : "0.0") + "\n";
  }
  folder.write("entrada/registro.txt", record);
  const RunResult o = run_korvel_in(folder.root());
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.out);
  std::vector<std::string> scripts;
  for (const auto& e : std::filesystem::directory_iterator(folder.at("gnu"))) {
    scripts.push_back(e.path().filename().string());
  }
  EXPECT_EQ(10u, scripts.size());
  EXPECT_FALSE(folder.exists("gnu/korvel_curva_F-t12.gnu"));
  EXPECT_FALSE(folder.exists("resultados/teste_pressao.txt"));
  EXPECT_EQ(std::string::npos, folder.read("resultados/teste_saida_H.txt")
                                   .find("press\xE3"
                                         "o medida"));
}

}  // namespace

}  // namespace korvel
