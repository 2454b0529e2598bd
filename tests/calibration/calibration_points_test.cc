/*
 * Passes the text of a points file straight to read_calibration_points, with nothing on disk:
 * "p.csv" is just the name its messages carry. The first test follows good texts through to
 * readings, loads in newtons and the optional uncertainties and direction marks. The second
 * expects a FileError for each bad text and looks for a fragment of its message.
 */
#include "calibration/calibration_points.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

// The columns by their names, in any order, with the loads' unit (and the uncertainties' own,
// where they give one) turned into newtons.
TEST(CalibrationPoints, ColumnsByTheirNames) {
  struct Case {
    const char* text;
    double load;      // the first load as the file writes it (then twice and three times)
    double factor;    // N per load unit
    // 0 stands for a text with no uncertainty column, where u must come back empty.
    double u_factor;  // N per uncertainty unit
    bool marks;
  };
  // A mass column counts as its weight under standard gravity: 1000 g gives 1000 * 9.80665 / 1000
  // = 9.80665 N.
  const double kgf = 9.80665, lbf = 4.4482216152605;
  const Case cases[] = {
      {"leitura;carga (kg)\n100;1\n200;2\n300;3\n", 1, kgf, 0, false},
      {"Massa (g),Sinal (mV),u (g)\n1000,100,0.5\n2000,200,0.5\n3000,300,0.5\n", 1000, kgf / 1000,
       kgf / 1000, false},
      {"counts\tload [lbf]\tu [N]\tdirection\n100\t1\t0.5\t1\n200\t2\t0.5\t1\n300\t3\t0.5\t-1\n", 1,
       lbf, 1, true},
      {"# bancada 2\nReading; Force (N); Incerteza; Sentido\n100;1,0;0,5;1\n200;2,0;0,5;-1\n"
       "300;3,0;0,5;-1\n",
       1, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CalibrationPoints p = read_calibration_points(c.text, "p.csv");
    ASSERT_EQ(3u, p.x.size());
    for (std::size_t k = 0; k < 3; ++k) {
      // Readings are compared exactly because they keep the file's own unit; the loads go through
      // a factor and may differ in the last bits.
      EXPECT_EQ(100.0 * static_cast<double>(k + 1), p.x[k]);
      expect_close(c.factor * c.load * static_cast<double>(k + 1), p.y[k]);
    }
    if (c.u_factor > 0) {
      ASSERT_EQ(3u, p.u.size());
      // Each text with uncertainties starts with 0.5, so the lbf case with u in N must stay 0.5,
      // not 0.5 * 4.448.
      expect_close(0.5 * c.u_factor, p.u[0]);
    } else {
      EXPECT_TRUE(p.u.empty());
    }
    if (c.marks) {
      ASSERT_EQ(3u, p.mark.size());
      // The middle mark is left out because it differs between the cases: 1 in one, -1 in the
      // other.
      EXPECT_EQ(1, p.mark[0]);
      EXPECT_EQ(-1, p.mark[2]);
    } else {
      EXPECT_TRUE(p.mark.empty());
    }
  }
  const CalibrationPoints p = read_calibration_points("x,F (N)\n1,2\n3,4\n5,6\n", "p.csv");
  EXPECT_EQ((std::vector<int32_t>{2, 3, 4}), p.line);
  EXPECT_EQ("N", p.load_unit);
}

TEST(CalibrationPoints, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {"1;2\n3;4\n5;6\n", "p.csv: falta a linha de nomes das colunas"},
      {"leitura;carga\n1;2\n3;4\n", "deve dizer a unidade (N, kN, kgf, gf, lbf, kg, g): \"carga\""},
      {"leitura;carga (daN)\n1;2\n3;4\n", "deve dizer a unidade"},
      {"leitura;tempo (s)\n1;2\n3;4\n", "nenhuma coluna de carga"},
      {"leitura;sinal;carga (N)\n1;1;2\n3;3;4\n", "duas colunas de leitura"},
      {"leitura;carga (N)\n1;2\n3;nan\n5;6\n", "p.csv, linha 3: ponto com um campo vazio, um nan"},
      {"leitura;carga (N);u (N)\n1;2;0.1\n3;4;\n5;6;0.1\n", "p.csv, linha 3: ponto com"},
      {"leitura;carga (N);u (N)\n1;2;0.1\n3;4;-0.1\n", "p.csv, linha 3: incerteza negativa"},
      {"leitura;carga (N);sentido\n1;2;1\n3;4;0\n", "linha 3: o sentido deve ser 1 (carga) ou -1"},
      {"leitura;carga (N)\n1;2\n3;x\n", "p.csv, linha 3: valor ilegivel \"x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // Returning without a throw is the failure here; an exception of another type escapes the
      // catch and fails the test too.
      read_calibration_points(c.text, "p.csv");
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.said)) << e.what();
    }
  }
}

}  // namespace

}  // namespace korvel
