// The certification report and the motor file of whole runs of the real binary: a trapezoid whose
// figures are known by hand, a long noisy burn whose motor file is read back by the rules that
// flight simulators apply to RASP files, and the optional motor file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

// A RASP file as a simulator reads it: ';' starts a comment, blank lines are passed over, the
// first other line is the header of seven fields, every later line one time and one thrust.
struct Eng {
  std::vector<std::string> header;
  std::vector<double> t, F;
  std::string fault;  // empty when every rule holds
};

bool number(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(value);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

Eng parse_eng(const std::string& text) {
  Eng eng;
  for (std::string line : records(text)) {
    line = line.substr(0, line.find(';'));
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (eng.header.empty()) {
      eng.header = w;
      double v = 0;
      if (w.size() != 7) return eng.fault = "header of " + std::to_string(w.size()), eng;
      for (int k : {1, 2, 4, 5}) {
        if (!number(w[static_cast<std::size_t>(k)], v)) return eng.fault = "header " + w[k], eng;
      }
      continue;
    }
    double t = 0, F = 0;
    if (w.size() != 2 || !number(w[0], t) || !number(w[1], F)) return eng.fault = line, eng;
    if (t <= (eng.t.empty() ? 0.0 : eng.t.back())) return eng.fault = "time " + w[0], eng;
    eng.t.push_back(t);
    eng.F.push_back(F);
  }
  if (eng.F.empty() || eng.F.back() != 0) eng.fault = "no final zero";
  return eng;
}

// Trapezoids from the implied (0, 0).
double impulse(const Eng& eng) {
  double sum = 0, t = 0, F = 0;
  for (std::size_t k = 0; k < eng.t.size(); ++k) {
    sum += (eng.t[k] - t) * (F + eng.F[k]) / 2;
    t = eng.t[k];
    F = eng.F[k];
  }
  return sum;
}

std::string record_of(const std::vector<double>& F, int w) {
  std::ostringstream out;
  out.precision(17);
  for (std::size_t k = 0; k < F.size(); ++k) {
    out << static_cast<double>(k) / w << " " << F[k] << "\n";
  }
  return out.str();
}

// The trapezoid of the certification unit tests at 100 Hz: quiet to sample 10, 20 N a sample up
// to 200 N, plateau to sample 55, down to 0 at sample 65, quiet to sample 74.
std::vector<double> trapezoid() {
  std::vector<double> F(75, 0.0);
  for (int k = 11; k < 65; ++k) {
    F[static_cast<std::size_t>(k)] = std::min({20.0 * (k - 10), 200.0, 200 - 20.0 * (k - 55)});
  }
  return F;
}

struct TrapezoidRun {
  CaseFolder folder;
  RunResult o;
  explicit TrapezoidRun(const std::string& motor_file = "") {
    CaseInputs c;
    c.ti = "0.0";
    c.tf = "1.0";
    c.M = "0.05";
    folder.write_inputs(c);
    folder.write("entrada/registro.txt", record_of(trapezoid(), 100));
    if (!motor_file.empty()) folder.write("entrada/korvel_motor.txt", motor_file);
    o = run_korvel_in(folder.root());
  }
};

// Figures by hand (see the unit tests); the summary report's window is the manual one of the
// case file, 0 to 1 s, so its mean thrust is 90 N.s / 1 s and lies 45.97 % below the certified
// 166.574 N.
TEST(CertificationRun, TrapezoidReport) {
  TrapezoidRun r;
  ASSERT_EQ(0, r.o.status) << r.o.err;
  // clang-format off
  const std::vector<std::string> want = {
      // clang-format off
      "#",
      "#  Sa\xED" "da do programa KORVEL, vers\xE3" "o de 11 Nov 2015",
      "#",
      "#  Caso   = teste",
      "#",
      "#  T\xED" "tulo = Ensaio",
      "#",
      "",
      "",
      " ---------- CERTIFICA\xC7\xC3" "O: QUEIMA ENTRE 5 % DO EMPUXO M\xC1" "XIMO ----------",
      "",
      "",
      "   Fpico = empuxo m\xE1" "ximo (N) =    2.000000E+02",
      "",
      "   tpico = tempo original do empuxo m\xE1" "ximo (s) =   2.0000000E-01",
      "",
      "   t5i   = tempo original em que o empuxo sobe acima de 5 % do m\xE1" "ximo (s) =   "
      "1.0500000E-01",
      "",
      "   t5f   = tempo original em que o empuxo cai abaixo de 5 % do m\xE1" "ximo (s) =   "
      "6.4500000E-01",
      "",
      "   tq5   = tempo de queima = t5f - t5i (s) =   5.4000000E-01",
      "",
      "",
      " ---------- IMPULSO E EMPUXO M\xC9" "DIO ----------",
      "",
      "",
      "   tini  = tempo original do in\xED" "cio da curva inteira (s) =   1.0000000E-01",
      "",
      "   tfim  = tempo original do fim da curva inteira (s) =   6.5000000E-01",
      "",
      "   Itc   = impulso total da curva inteira (Ns) =    9.000000E+01",
      "",
      "   It5   = impulso entre t5i e t5f (Ns) =    8.995000E+01",
      "",
      "   Fmed5 = empuxo m\xE9" "dio = It5/tq5 (N) =    1.665741E+02",
      "",
      "   Is    = impulso espec\xED" "fico = Itc/(M go) (s) =    1.835489E+02",
      "",
      "",
      " ---------- CLASSIFICA\xC7\xC3" "O ----------",
      "",
      "",
      "   classe = classe do motor pelo impulso Itc =   G",
      "",
      "   Imin  = limite inferior da classe, exclu\xED" "do (Ns) =    8.000000E+01",
      "",
      "   Imax  = limite superior da classe, inclu\xED" "do (Ns) =    1.600000E+02",
      "",
      "   pos   = posi\xE7\xE3" "o na classe = (Itc - Imin)/(Imax - Imin) (%) =    1.250000E+01",
      "",
      "   designa\xE7\xE3" "o = G167",
      "",
      "   designa\xE7\xE3" "o com o impulso total = 90G167",
      "",
      "",
      " ---------- COMPARA\xC7\xC3" "O COM A SA\xCD" "DA A ----------",
      "",
      "",
      "   It    = impulso total da sa\xED" "da A (Ns) =    9.000000E+01",
      "",
      "   Fmed  = empuxo m\xE9" "dio da sa\xED" "da A (N) =    9.000000E+01",
      "",
      "   tq    = tempo de queima da sa\xED" "da A (s) =   1.0000000E+00",
      "",
      "   dFmed = (Fmed - Fmed5)*100/Fmed5 (%) =   -4.596998E+01",
      "",
      "",
      " ---------- TEMPO DE A\xC7\xC3" "O, EJE\xC7\xC3" "O E RU\xCD" "DO ----------",
      "",
      "",
      // 20 N is passed between samples 11 (20 N) and 12, and again between 63 and 64 (20 N).
      "   t10i  = tempo original em que o empuxo sobe acima de 10 % do m\xE1" "ximo (s) =   "
      "1.1000000E-01",
      "",
      "   t10f  = tempo original em que o empuxo cai abaixo de 10 % do m\xE1" "ximo (s) =   "
      "6.4000000E-01",
      "",
      "   ta10  = tempo de a\xE7\xE3" "o = t10f - t10i (s) =   5.3000000E-01",
      "",
      "   carga de eje\xE7\xE3" "o depois da queima: nenhuma",
      "",
      // The ten quiet samples before tini are all 0.
      "   sF0   = desvio padr\xE3" "o do empuxo antes de tini (N) =    0.000000E+00",
      "",
      "   ppF0  = pico a pico do empuxo antes de tini (N) =    0.000000E+00",
  };
  // clang-format on
  // clang-format on
  std::string bytes;
  for (const std::string& line : want) bytes += line + "\r\n";
  EXPECT_EQ(bytes, r.folder.read("resultados/teste_certificacao.txt"));
  // Each file has its message in the run log, after the table's and before the last one; the
  // HTML report's comes after them.
  const std::string log = r.folder.read("resultados/teste_saida_H.txt");
  // clang-format off
  EXPECT_NE(std::string::npos,
            log.find(" vai come\xE7" "ar a escrita da sa\xED" "da B\r\n"
                     " vai come\xE7" "ar a escrita da sa\xED" "da de certifica\xE7\xE3" "o\r\n"
                     " vai come\xE7" "ar a escrita do arquivo do motor para simuladores (.eng)\r\n"
                     " vai come\xE7" "ar a escrita do relat\xF3" "rio HTML\r\n"
                     " vai come\xE7" "ar a abrir os arquivos de sa\xED" "da\r\n"));
  // clang-format on
}

// Without the motor file: the defaults and a comment that names the file; every sample of the
// whole curve (54 after the first zero, and the final zero) is a point.
TEST(CertificationRun, TrapezoidMotorFileWithDefaults) {
  TrapezoidRun r;
  ASSERT_EQ(0, r.o.status) << r.o.err;
  const std::string text = r.folder.read("resultados/teste.eng");
  const std::vector<std::string> lines = records(text);
  ASSERT_LT(5u, lines.size());
  EXPECT_EQ("; Ensaio", lines[0]);
  EXPECT_EQ("; caso teste", lines[1]);
  EXPECT_EQ(
      "; diametro, comprimento, massa total, retardos e fabricante sao valores padrao: "
      "os valores reais vem de ./entrada/korvel_motor.txt",
      lines[3]);
  EXPECT_EQ("G167 0 0 P 0.05 0.05 korvel", lines[4]);
  EXPECT_EQ("     0.010      20.000", lines[5]);
  const Eng eng = parse_eng(text);
  ASSERT_EQ("", eng.fault);
  ASSERT_EQ(55u, eng.t.size());
  EXPECT_NEAR(0.55, eng.t.back(), 1e-12);
  EXPECT_NEAR(90.0, impulse(eng), 1e-9);
}

TEST(CertificationRun, MotorFileGivesTheHeader) {
  TrapezoidRun r("29      diametro (mm)\n124\n0.1665\n'6-10-14'\nAeroTech\n");
  ASSERT_EQ(0, r.o.status) << r.o.err;
  const std::string text = r.folder.read("resultados/teste.eng");
  EXPECT_EQ(std::string::npos, text.find("valores padrao"));
  const Eng eng = parse_eng(text);
  ASSERT_EQ("", eng.fault);
  EXPECT_EQ(
      (std::vector<std::string>{"G167", "29", "124", "6-10-14", "0.05", "0.1665", "AeroTech"}),
      eng.header);
}

// A faulty motor file stops the run before any output, as a faulty case file does.
TEST(CertificationRun, FaultyMotorFile) {
  struct Case {
    const char* file;
    const char* said;
  };
  // clang-format off
  const Case cases[] = {
      {"29\n124\nmuito\nP\nAT\n", "./entrada/korvel_motor.txt, linha 3: valor ilegivel \"muito\""},
      {"29\n124\n0.2\nP\n'Aero Tech'\n", "./entrada/korvel_motor.txt, linha 5: valor ilegivel"},
      {"29\n124\n0.2\n", "./entrada/korvel_motor.txt, linha 4: o arquivo terminou antes do valor"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TrapezoidRun r(c.file);
    EXPECT_EQ(1, r.o.status);
    EXPECT_NE(std::string::npos, r.o.err.find(c.said)) << r.o.err;
    EXPECT_FALSE(r.folder.exists("resultados/teste_saida_H.txt"));
    EXPECT_FALSE(r.folder.exists("resultados/teste.eng"));
  }
}

// A noisy burn of 4 s at 1 kHz: the motor file keeps at most 200 points, the peak among them,
// and its impulse lies within 0.5 % of the record's own (trapezoids over every sample).
TEST(CertificationRun, LongNoisyBurnReadBackBySimulatorRules) {
  std::vector<double> F(5000, 0.0);
  unsigned state = 2024;
  double peak = 0;
  for (int k = 500; k < 4500; ++k) {
    state = state * 1103515245u + 12345u;
    const double noise = static_cast<double>(state >> 16 & 0x7FFF) / 32768.0 - 0.5;
    const double x = (k - 500) / 4000.0;
    const double shape = 1500 * x * std::exp(1 - 6 * x) + 200 * (1 - x) + 20 * noise;
    const double f = std::round(shape * 1000) / 1000;  // as the record writes it
    F[static_cast<std::size_t>(k)] = f;
    peak = std::max(peak, f);
  }
  double It = 0;
  for (std::size_t k = 1; k < F.size(); ++k) It += (F[k - 1] + F[k]) / 2 * 0.001;
  CaseFolder folder;
  CaseInputs c;
  c.ti = "0.0";
  c.tf = "10.0";
  c.M = "0.5";
  c.w = "1000";
  c.nmax = "10000";
  folder.write_inputs(c);
  folder.write("entrada/registro.txt", record_of(F, 1000));
  const RunResult o = run_korvel_in(folder.root());
  ASSERT_EQ(0, o.status) << o.err;
  const Eng eng = parse_eng(folder.read("resultados/teste.eng"));
  ASSERT_EQ("", eng.fault);
  EXPECT_LE(eng.t.size(), 200u);
  EXPECT_GE(eng.t.size(), 20u);
  EXPECT_NE(eng.F.end(), std::find(eng.F.begin(), eng.F.end(), peak));
  EXPECT_NEAR(1.0, impulse(eng) / It, 0.005);
}

}  // namespace

}  // namespace korvel
