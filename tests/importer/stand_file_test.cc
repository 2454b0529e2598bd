#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "importer/columns.h"
#include "importer/conditioning.h"
#include "importer/read_stand.h"
#include "support/expect_close.h"
#include "text/stand_table.h"
#include "text/units.h"

namespace korvel {
namespace {

constexpr double g0 = 9.80665;
constexpr double lbf = 4.4482216152605;

StandFile read(const std::string& bytes, const std::string& name = "ensaio.csv",
               int32_t frequency = 0) {
  ImportOptions o;
  o.file = name;
  o.frequency = frequency;
  return read_stand_file(bytes, o);
}

TEST(StandFile, ShapesOfRealStands) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t frequency;
    std::vector<double> t, F, P;  // the samples kept, in s, N, Pa
  };
  // clang-format off
  const Case cases[] = {
      {"ms clock and kg of a scale-calibrated cell", "Tempo,Massa\n168340,6.1295\n168341,6.2\n", 0,
       {168.34, 168.341}, {6.1295 * g0, 6.2 * g0}, {}},
      {"units after an underscore", "time_ms,thrust_kg\n0,1.0\n1,2.0\n", 0,
       {0, 0.001}, {g0, 2 * g0}, {}},
      {"force first, UTF-8 name, ms", "For\xC3\xA7" "a,Tempo\n10,0\n20,1\n", 0,
       {0, 0.001}, {10, 20}, {}},
      {"units in parentheses, pressure in Pa", "time (s),force (n),pressure (pa)\n0.0,2743.89,470032.15\n0.06,6608.5,1470772.45\n", 0,
       {0, 0.06}, {2743.89, 6608.5}, {470032.15, 1470772.45}},
      {"index, raw and converted columns side by side",
       ",Time(ms), Pressure(raw), Force(raw), Temperature1(C),Time (s),Force (N),Pressure (psi),Pressure (Mpa),Thrust Coefficient (-)\n"
       "0,361528,103,-22262.0,26.25,0.0,0.0,7.39,0.051,0.0\n1,361531,103,-22262.0,26.25,0.003,140.5,7.4,0.052,0.0\n", 0,
       {0, 0.003}, {0, 140.5}, {0.051e6, 0.052e6}},
      {"epoch seconds, no header", "1795286068.023,-1.81,22.53\n1795286068.033,-1.5,22.6\n", 0,
       {1795286068.023, 1795286068.033}, {-1.81, -1.5}, {}},
      {"semicolon, epoch seconds", "1632060954.4968073;234.94579945799458\n1632060954.5;235\n", 0,
       {1632060954.4968073, 1632060954.5}, {234.94579945799458, 235}, {}},
      {"raw beside a calibrated column in lb", "time_s,raw,calibrated_force_lb\n0,100,1.0\n0.001,120,2.0\n", 0,
       {0, 0.001}, {lbf, 2 * lbf}, {}},
      {"a colon after the time", "405366: 2743.89, 53.47\n405367: 2750, 53.5\n", 0,
       {405.366, 405.367}, {2743.89, 2750}, {}},
      {"BOM, CR LF, decimal comma", "\xEF\xBB\xBFt;F\r\n0;1,5\r\n0,001;2,5\r\n", 0,
       {0, 0.001}, {1.5, 2.5}, {}},
      {"CR alone", "t,F\r0,1\r0.001,2\r", 0, {0, 0.001}, {1, 2}, {}},
      {"trailing delimiter", "6375;0.1570;\n6376;0.1580;\n", 0, {6.375, 6.376}, {0.157, 0.158}, {}},
      {"decimal comma after a semicolon", "4084;943,0\n4085;950,5\n", 0, {4.084, 4.085}, {943, 950.5}, {}},
      {"quoted fields", "\"Time (s)\",\"Thrust (N)\"\n\"0.1\",\"5\"\n\"0.2\",\"6\"\n", 0, {0.1, 0.2}, {5, 6}, {}},
      {"header lines before the names", "Teste 1\nOperador: X\n\ntempo,empuxo\n0,1\n0.001,2\n", 0,
       {0, 0.001}, {1, 2}, {}},
      {"tabs", "t\tF\n0\t1\n0.001\t2\n", 0, {0, 0.001}, {1, 2}, {}},
      {"blanks", "  0.0   1.0\n  0.001 2.0\n", 0, {0, 0.001}, {1, 2}, {}},
      {"one column in lbf", "Force_lbf\n-22.626617272078896\n-22.5\n", 2000,
       {0, 0.0005}, {-22.626617272078896 * lbf, -22.5 * lbf}, {}},
      {"kgf in brackets", "t [ms];F [kgf]\n0;1\n1;2\n", 0, {0, 0.001}, {g0, 2 * g0}, {}},
      {"a gauge pressure in psig", "time (s),force (N),pressure (psig)\n0,1,0\n0.001,2,10\n", 0,
       {0, 0.001}, {1, 2}, {101325, 101325 + 10 * 6894.757293168361}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StandFile r = read(c.bytes, "ensaio.csv", c.frequency);
    ASSERT_EQ(c.t.size(), r.s.t.size());
    for (std::size_t k = 0; k < c.t.size(); ++k) {
      expect_close(c.t[k], r.s.t[k]);
      expect_close(c.F[k], r.s.F[k]);
    }
    ASSERT_EQ(c.P.size(), r.s.P.size());
    for (std::size_t k = 0; k < c.P.size(); ++k) expect_close(c.P[k], r.s.P[k]);
  }
}

TEST(StandFile, RawCountsTakeTheFactor) {
  ImportOptions o;
  o.file = "bruto.csv";
  o.counts_factor = 0.25;
  const StandFile r = read_stand_file("t,Force(raw)\n0,100\n0.001,120\n", o);
  EXPECT_EQ(std::vector<double>({25, 30}), r.s.F);
}

TEST(StandFile, EmptyAndNanRowsArePassedOverAndCounted) {
  const std::string bytes = "t,F\n0,1\n0.001,nan\n\n0.002,3\n0.003,\n";
  const TableShape shape = find_shape(bytes, "x.csv");
  const int wanted[3] = {0, 1, -1};
  const TableColumns cols = read_columns(bytes, shape, wanted, "x.csv");
  EXPECT_EQ(std::vector<double>({0, 0.002}), cols.values[0]);
  EXPECT_EQ(std::vector<int32_t>({2, 5}), cols.line);
  EXPECT_EQ(1, cols.counts.not_a_number);
  EXPECT_EQ(1, cols.counts.blank);
  EXPECT_EQ(1, cols.counts.incomplete);
  ASSERT_EQ(2u, cols.counts.first_passed.size());
  EXPECT_EQ(3, cols.counts.first_passed[0].line);
  EXPECT_EQ("0.003,", cols.counts.first_passed[1].text);
}

// A file of some megabytes is read in pieces on worker threads: the rows and their line
// numbers come out as one reading would give them, and a fault names its own line.
TEST(StandFile, ALargeFileReadsAsOne) {
  std::string bytes = "t,F\n";
  const int rows = 400000;
  for (int i = 0; i < rows; ++i)
    bytes += std::to_string(i) + "e-4," + (i % 1000 == 7 ? "" : "1.5") + "\n";
  const TableShape shape = find_shape(bytes, "x.csv");
  const int wanted[3] = {0, 1, -1};
  const TableColumns cols = read_columns(bytes, shape, wanted, "x.csv");
  ASSERT_EQ(static_cast<std::size_t>(rows - rows / 1000), cols.line.size());
  EXPECT_EQ(400, cols.counts.incomplete);
  EXPECT_EQ(rows + 1, cols.line.back());
  EXPECT_EQ(10, cols.line[7]);  // i = 8, after the passed-over line 9 (i = 7)
  EXPECT_EQ(8e-4, cols.values[0][7]);
  const std::size_t at = bytes.find("\n350000e-4,1.5\n") + 1;
  bytes.replace(at + 10, 3, "abc");
  try {
    read_columns(bytes, shape, wanted, "x.csv");
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(350002, e.line);
  }
}

TEST(StandFile, DatHeaderGivesTheRate) {
  std::string bytes = "AT-F67\n*\nAERO\n15:22:19\n10-29-2017\n*\n 6\n*\n3\n2\n 2\n 1000\n";
  for (const char* F : {"0.01", "-0.02", "5.5", "8.25", "1.0", "0.0"})
    bytes += std::string(F) + "\n";
  const StandFile r = read(bytes, "AT-F67.DAT");
  EXPECT_EQ(std::vector<double>({0, 1.0 / 3, 2.0 / 3, 1, 4.0 / 3, 5.0 / 3}), r.s.t);
  EXPECT_EQ(8.25, r.s.F[3]);
}

// A whole number among the header's fields before the point count (a propellant mass of 2 g) is
// no count of the last two lines: the count of every line after the header is taken.
TEST(StandFile, DatHeaderFieldThatIsAWholeNumberIsNoCount) {
  std::string bytes = "X\n2\n 6\n*\n3\n 2\n";
  for (const char* F : {"0.01", "-0.02", "5.5", "8.25", "1.0", "0.0"})
    bytes += std::string(F) + "\n";
  const StandFile r = read(bytes, "X.DAT");
  EXPECT_EQ(std::vector<double>({0, 1.0 / 3, 2.0 / 3, 1, 4.0 / 3, 5.0 / 3}), r.s.t);
  EXPECT_EQ(0.01, r.s.F[0]);
}

// Header integers of any size: a rate times a length that overflows is no match, and a count
// beyond the file is no point count (a fuzzed header overflowed both products).
TEST(StandFile, DatHeaderWithHugeIntegers) {
  for (const char* huge : {"6666666666666666662", "-9223372036854775807", "9223372036854775807"}) {
    SCOPED_TRACE(huge);
    // 3 points; then the pairs (huge, huge), (huge, 1) and (1, 3): only the last is rate x length.
    std::string bytes = std::string("AT-F67\n*\n 3\n") + huge + "\n" + huge + "\n 1\n 3\n";
    for (const char* F : {"0.5", "5.5", "0.0"}) bytes += std::string(F) + "\n";
    const StandFile r = read(bytes, "AT-F67.DAT");
    EXPECT_EQ(std::vector<double>({0, 1, 2}), r.s.t);  // 1 point per second
    EXPECT_EQ(5.5, r.s.F[1]);
  }
}

TEST(StandFile, EngCurveKeepsItsMassAndKnots) {
  const StandFile r =
      read("; comment\nG78 29 128 7,10,13 0.0625 0.1282 RCS/Aerotech\n0.006 1.158\n0.5 90\n1.7 0\n",
           "G80.eng");
  EXPECT_TRUE(r.curve);
  EXPECT_EQ(0.0625, *r.M);
  EXPECT_EQ(std::vector<double>({0.006, 0.5, 1.7}), r.s.t);
}

TEST(StandFile, RefusalsNameTheLine) {
  struct Case {
    const char* what;
    std::string bytes;
    long line;
    const char* says;
  };
  // clang-format off
  const Case cases[] = {
      {"no numeric rows", "tempo,empuxo\nsem dados\n", 0, "nenhuma linha de numeros"},
      {"a text in the middle of the data", "t,F\n0,1\n0.001,abc\n0.002,3\n", 3, "valor ilegivel \"abc\""},
      {"no force column among the names", "t,temperatura\n0,1\n0.001,2\n0.002,3\n", 1, "colunas: 1 \"t\", 2 \"temperatura\""},
      {"two converted force columns", "t,Force (N),Thrust (N)\n0,1,2\n0.001,2,3\n", 1, "--empuxo"},
      {"raw counts without a factor", "t,Force(raw)\n0,100\n0.001,120\n", 1, "--fator"},
      {"one column without a rate", "-22.5\n-22.4\n", 0, "--frequencia"},
      {"a unit in the names that is none we know", "t (s),F (daN)\n0,1\n0.001,2\n", 1,
       "unidade desconhecida \"daN\" na coluna 2 (use --unidade-empuxo)"},
      {"two units in a name", "t (s),thrust (kg) (N)\n0,1\n0.001,2\n", 1,
       "tem duas unidades, kg e N (use --unidade-empuxo)"},
      {"a force of 1e308 kgf", "t,F (kgf)\n0,1\n0.001,1e308\n", 3,
       "o valor 1e+308 kgf nao cabe num numero"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read(c.bytes);
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(c.line, e.line);
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.says)) << e.what();
    }
  }
}

TEST(StandUnits, FactorsToSI) {
  struct Case {
    const char* unit;
    Quantity quantity;
    double want;
  };
  constexpr Quantity t = Quantity::time, F = Quantity::force, P = Quantity::pressure;
  // clang-format off
  const Case cases[] = {
      {"s", t, 1}, {"ms", t, 1e-3}, {"us", t, 1e-6}, {"\xC2\xB5s", t, 1e-6}, {"sec", t, 1},
      {"N", F, 1}, {"kN", F, 1e3}, {"kgf", F, g0}, {"KGF", F, g0},
      {"gf", F, g0 / 1000}, {"lbf", F, lbf}, {"lbs", F, lbf}, {"kg", F, g0},
      {"g", F, g0 / 1000},
      {"Pa", P, 1}, {"kPa", P, 1e3}, {"MPa", P, 1e6},
      {"bar", P, 1e5}, {"mbar", P, 100}, {"psi", P, 6894.757293168361},
      {"atm", P, 101325},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const Unit* u = find_unit(c.quantity, c.unit);
    ASSERT_NE(nullptr, u);
    EXPECT_EQ(c.want, u->factor);
  }
  EXPECT_EQ(nullptr, find_unit(F, "furlong"));
  EXPECT_EQ(nullptr, find_unit(t, "h"));
  EXPECT_EQ(nullptr, find_unit(P, "kgf"));  // a force unit is no pressure
}

StandSeries series(const std::vector<double>& t, const std::vector<double>& F) {
  StandSeries s;
  s.t = t;
  s.F = F;
  for (std::size_t k = 0; k < t.size(); ++k) s.line.push_back(static_cast<int32_t>(k + 1));
  return s;
}

TEST(StandRate, UniformNearAnIntegerIsKeptOtherwiseInterpolated) {
  std::vector<double> t, F;
  for (int k = 0; k < 101; ++k) t.push_back(k / 1000.0), F.push_back(k);
  StandSeries kept = series(t, F);
  const FixedRate a = fix_rate(kept, 0, false, false, "x");
  EXPECT_TRUE(a.kept);
  EXPECT_EQ(1000, a.w);
  EXPECT_EQ(F, a.F);
  // 1000.4 Hz is within 0.1 % of 1000: kept, written at 1000 Hz.
  for (int k = 0; k < 101; ++k) t[static_cast<std::size_t>(k)] = k / 1000.4;
  StandSeries near = series(t, F);
  const FixedRate n = fix_rate(near, 0, false, false, "x");
  EXPECT_TRUE(n.kept);
  EXPECT_EQ(1000, n.w);
  // 99.5 Hz is 0.5 % from an integer: interpolated at 100 Hz, never rounded.
  for (int k = 0; k < 101; ++k) t[static_cast<std::size_t>(k)] = k / 99.5;
  StandSeries off = series(t, F);
  const FixedRate b = fix_rate(off, 0, false, false, "x");
  EXPECT_FALSE(b.kept);
  EXPECT_EQ(100, b.w);
  ASSERT_EQ(101u, b.F.size());
  expect_close(9.95, b.F[10]);
  StandSeries asked = series(t, F);
  const FixedRate c = fix_rate(asked, 500, false, false, "x");
  EXPECT_EQ(500, c.w);
  ASSERT_EQ(503u, c.F.size());
  expect_close(1.99, c.F[10]);
}

TEST(StandRate, DuplicatesAveragedGapsCountedBackwardsRefused) {
  StandSeries s = series({0, 0.01, 0.01, 0.02, 0.05, 0.06}, {0, 1, 3, 4, 7, 8});
  const FixedRate r = fix_rate(s, 0, false, false, "x");
  EXPECT_EQ(1, r.duplicates);
  EXPECT_EQ(1, r.gaps);
  expect_close(0.03, r.longest_gap);
  EXPECT_EQ(100, r.w);
  ASSERT_EQ(7u, r.F.size());
  EXPECT_EQ(2, r.F[1]);     // the mean of 1 and 3
  expect_close(5, r.F[3]);  // across the gap, linear
  StandSeries back = series({0, 0.01, 0.005}, {0, 1, 2});
  try {
    fix_rate(back, 0, false, false, "x.csv");
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(3, e.line);
    EXPECT_NE(std::string::npos, std::string(e.what()).find("--ordenar"));
  }
  StandSeries sorted = series({0, 0.01, 0.005, 0.015}, {0, 2, 1, 3});
  const FixedRate o = fix_rate(sorted, 0, true, false, "x.csv");
  EXPECT_EQ(std::vector<double>({0, 1, 2, 3}), o.F);
}

TEST(StandRate, CurveKnotsGetQuietMargins) {
  StandSeries s = series({0.5, 1.0}, {100, 0});
  const FixedRate r = fix_rate(s, 10, false, true, "x");
  // (0, 0) first, 0.5 s of quiet before and after: 0 .. 2 s at 10 Hz.
  ASSERT_EQ(21u, r.F.size());
  EXPECT_EQ(0, r.F[5]);
  expect_close(40, r.F[7]);  // 0.2 s into the rise to 100 N at 0.5 s
  expect_close(100, r.F[10]);
  expect_close(60, r.F[12]);
  EXPECT_EQ(0, r.F[20]);
}

TEST(StandTare, OffsetDriftAndNoiseOfTheBaseline) {
  // 1 s of baseline at 20 N with a drift of 3 N/s and +-0.5 N of alternating noise, a burn of
  // 1 s at 500 N, then 1 s of quiet.
  const int32_t w = 100;
  std::vector<double> F;
  for (int k = 0; k < 300; ++k) {
    const double t = k / 100.0;
    const double burn = (k >= 100 && k < 200) ? 500.0 : 0.0;
    F.push_back(20 + 3 * t + burn + (k % 2 == 0 ? 0.5 : -0.5));
  }
  std::vector<double> tared = F;
  const Tare tare = tare_record(tared, w, true, true);
  ASSERT_TRUE(tare.baseline);
  ASSERT_TRUE(tare.after);
  ASSERT_TRUE(tare.drift_removed);
  EXPECT_NEAR(3, tare.drift, 0.02);
  EXPECT_NEAR(0, tared[50], 0.6);
  EXPECT_NEAR(0, tared[290], 0.6);
  EXPECT_NEAR(500, tared[150], 0.6);
  EXPECT_NEAR(1.0, tare.pp, 0.2);
  EXPECT_NEAR(4 * tare.sd, tare.Fzero, 1e-12);
  // Without --deriva the mean of the baseline alone goes.
  std::vector<double> plain = F;
  const Tare only = tare_record(plain, w, true, false);
  EXPECT_FALSE(only.drift_removed);
  expect_close(F[0] - only.offset, plain[0]);
}

TEST(StandTare, ARunOfOneValueAtTheTopIsReported) {
  std::vector<double> F(100, 0.0);
  for (int k = 40; k < 60; ++k) F[static_cast<std::size_t>(k)] = k < 50 || k > 55 ? 300.0 : 409.5;
  const Tare tare = tare_record(F, 100, true, false);
  EXPECT_EQ(6, tare.clip_run);
  EXPECT_EQ(409.5, tare.clip_value);
}

TEST(StandTare, ARecordThatStartsBurningKeepsItsZero) {
  std::vector<double> F;
  for (int k = 0; k < 100; ++k) F.push_back(k < 50 ? 100.0 + k : 0.0);
  const std::vector<double> before = F;
  const Tare tare = tare_record(F, 100, true, false);
  EXPECT_FALSE(tare.baseline);
  EXPECT_EQ(before, F);
}

// The pressure over the force's baseline: near 0 (absolute, before any pressure) or near 1 atm
// it is kept; any other level is an offset of the transducer, moved so that the baseline reads
// pa = 101325 Pa. The level is the mean over the baseline samples only.
TEST(StandPressure, AnOffsetBaselineIsMovedToTheAmbient) {
  struct Case {
    const char* what;
    double level;   // of the baseline [Pa]
    double offset;  // expected shift [Pa]
  };
  const Case cases[] = {
      {"absolute zero", 500, 0},
      {"ambient", 101325 + 15000, 0},
      {"a 10 psi offset", 101325 + 68947.57293168361, 68947.57293168361},
      {"below zero", -30000, -30000 - 101325},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> P(50, c.level);
    for (std::size_t k = 20; k < 50; ++k) P[k] = c.level + 2e6;  // the burn
    Tare tare;
    tare.baseline = true;
    tare.begin = 0;
    tare.end = 20;
    const PressureBaseline b = shift_pressure_baseline(P, tare);
    EXPECT_TRUE(b.measured);
    EXPECT_EQ(c.level, b.level);
    expect_close(c.offset, b.offset);
    expect_close(c.level - c.offset, P[0]);
    expect_close(c.level - c.offset + 2e6, P[30]);
  }
  std::vector<double> P(50, 3e5);
  Tare none;
  EXPECT_FALSE(shift_pressure_baseline(P, none).measured);
  EXPECT_EQ(3e5, P[0]);
}

// Without a quiet baseline the first sample is the pressure at rest when the thrust there is
// under 1 % of its peak: a reading neither within 0.2 atm of 0 nor of pa is named (and kept);
// with --pressao-relativa (pa already added) that reading becomes the zero, pa after the shift.
TEST(StandPressure, AReadingAtRestThatIsNeitherZeroNorAmbientIsNamed) {
  struct Case {
    const char* what;
    double first_F;  // of a peak of 1000 N
    double rest;     // first pressure sample [Pa]
    bool relative;
    bool known, odd;
    double offset;
  };
  const Case cases[] = {
      {"a transducer reading 0.051 MPa", 0, 51017.3, false, true, true, 0},
      {"the same, relative", 0, 51017.3 + 101325, true, true, false, 51017.3},
      {"absolute zero", 0, 500, false, true, false, 0},
      {"ambient", 5, 101325 + 15000, false, true, false, 0},
      {"a record that begins burning", 400, 51017.3, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> F(40, 1000), P(40, c.rest + 2e6);
    F[0] = c.first_F;
    P[0] = c.rest;
    Tare tare;
    tare.peak = 1000;
    const PressureRest r = zero_pressure_at_rest(P, F, tare, c.relative);
    EXPECT_EQ(c.known, r.known);
    EXPECT_EQ(c.odd, r.odd);
    expect_close(c.offset, r.offset);
    expect_close(c.rest - c.offset, P[0]);
    expect_close(c.rest - c.offset + 2e6, P[1]);
  }
}

}  // namespace
}  // namespace korvel
