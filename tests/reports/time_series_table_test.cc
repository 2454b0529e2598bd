#include "reports/time_series_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/run_builder.h"

namespace korvel {

namespace {

// Five samples 0.5 s apart (t = 0 .. 2 s), window 2..5 from ti = 0.5 s, propellant 0, Dg = 10 mm,
// pa = 101325 Pa. The rows are samples 3 (choked, 30 bar), 4 (1.2 bar: Mopt below 1) and 5
// (0.5 bar, below pa: Mopt not a number).
korvel::Run three_rows(int32_t torig) {
  korvel::Run run =
      RunBuilder().record(0.5, {0, 40, 60, 30, 10}).window(2, 5).solve_series().build();
  Inputs& in = run.in;
  in.caso = "tabela";
  in.titulo = "Ensaio B";
  in.torig = torig;
  in.ti = 0.5;
  in.pa = 101325;
  in.Dg = 0.010;
  in.propellant = 0;
  run.ch.Ag = 0.7853981633974483 * in.Dg * in.Dg;
  // clang-format off
  struct Sample { double fm, c_inst, P0, FP, FQML; };
  const Sample samples[] = {
      {0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0},
      {0.05, 1200, 3e6, 6, 54},
      {0.025, 1200, 1.2e5, 0, 30},
      {0.01, 1000, 5e4, 0, 10},
  };
  // clang-format on
  for (int32_t i = 1; i <= 5; ++i) {
    const Sample& x = samples[i - 1];
    run.s.fm(i) = x.fm;
    run.s.c_inst(i) = x.c_inst;
    run.s.P0(i) = x.P0;
    run.s.FP(i) = x.FP;
    run.s.FQML(i) = x.FQML;
  }
  return run;
}

struct Written {
  std::string log;
  std::vector<std::string> lines;
  std::string bytes;
};

Written written_table(korvel::Run& run) {
  CaseFolder folder;
  InFolder here(folder);
  Output log = Output::memory();
  write_time_series_table(run, log);
  Written w;
  w.log = log.contents();
  w.bytes = folder.read("resultados/" + run.in.caso + "_saida_B.txt");
  w.lines = records(w.bytes);
  return w;
}

// Each title stands at the column the plot scripts know it by.
std::string column_titles() {
  // clang-format off
  struct Title { std::size_t column; std::string text; };
  const Title titles[] = {
      // clang-format off
      {1, "#"},          {4, "t[s]"},       {16, "F[N]"},        {31, "fm[g/s]"},
      {46, "c_inst[m/s]"}, {61, "P0[Bar]"}, {76, "FP[N]"},       {91, "FQML[N]"},
      {106, "V_QML[m/s]"}, {121, "V_Press\xE3" "o[m/s]"},        {136, "Cf"},
      {151, "Ee"},       {166, "Ds"},       {181, "Iinst"},      {196, "Gamma"},
      {211, "T0"},       {226, "R"},        {241, "rq"},
  };
  // clang-format on
  // clang-format on
  std::string line(242, ' ');
  for (const Title& t : titles) line.replace(t.column - 1, t.text.size(), t.text);
  return line;
}

// The fields of a row by their character ranges: 1-12, then sixteen of fifteen characters.
std::vector<std::string> fields(const std::string& row) {
  std::vector<std::string> out = {row.substr(0, 12)};
  for (std::size_t start = 12; start < row.size(); start += 15)
    out.push_back(row.substr(start, 15));
  return out;
}

TEST(TimeSeriesTable, HeaderAndColumnTitles) {
  korvel::Run run = three_rows(0);
  const Written w = written_table(run);
  // clang-format off
  EXPECT_EQ(" vai come\xE7" "ar a escrita da sa\xED" "da B\r\n", w.log);
  // clang-format on
  ASSERT_EQ(11u, w.lines.size());
  // clang-format off
  const std::vector<std::string> header = {
      // clang-format off
      "#", "#  Sa\xED" "da do programa KORVEL, vers\xE3" "o de 11 Nov 2015", "#",
      "#  Caso   = tabela", "#", "#  T\xED" "tulo = Ensaio B", "#"};
  // clang-format on
  EXPECT_EQ(header, std::vector<std::string>(w.lines.begin(), w.lines.begin() + 7));
  EXPECT_EQ(242u, w.lines[7].size());
  EXPECT_EQ(column_titles(), w.lines[7]);
}

// Expected fields from an independent evaluation of the correlations and nozzle relations
// (tests/model/expected_values.py computes them again).
TEST(TimeSeriesTable, RowFieldsAtTheirColumns) {
  korvel::Run run = three_rows(0);
  const Written w = written_table(run);
  ASSERT_EQ(11u, w.lines.size());
  // clang-format off
  const std::vector<std::vector<std::string>> want = {
      {"   0.5000000", "   6.000000E+01", "   5.000000E+01", "   1.200000E+03", "   3.000000E+01",
       "   6.000000E+00", "   5.400000E+01", "   1.080000E+03", "   1.200000E+02", "   2.546479E-01",
       "   6.265932E+00", "   2.503184E+01", "   2.500000E+01", "   1.046392E+00", "   1.690692E+03",
       "   1.999814E+02", "   0.000000E+00"},
      {"   1.0000000", "   3.000000E+01", "   2.500000E+01", "   1.200000E+03", "   1.200000E+00",
       "   0.000000E+00", "   3.000000E+01", "   1.200000E+03", "   0.000000E+00", "   3.183099E+00",
       "   1.000000E+00", "   1.000000E+01", "   2.250000E+01", "   1.063903E+00", "   1.500526E+03",
       "   2.123611E+02", "   0.000000E+00"},
      {"   1.5000000", "   1.000000E+01", "   1.000000E+01", "   1.000000E+03", "   5.000000E-01",
       "   0.000000E+00", "   1.000000E+01", "   1.000000E+03", "   0.000000E+00", "   2.546479E+00",
       "   1.000000E+00", "   1.000000E+01", "   1.000000E+01", "   1.069978E+00", "   1.442828E+03",
       "   2.161012E+02", "   0.000000E+00"},
  };
  // clang-format on
  // clang-format on
  for (std::size_t r = 0; r < want.size(); ++r) {
    SCOPED_TRACE(r);
    const std::string& row = w.lines[8 + r];
    EXPECT_EQ(252u, row.size());
    EXPECT_EQ(want[r], fields(row));
  }
  EXPECT_EQ("\r\n", w.bytes.substr(w.bytes.size() - 2));
}

// t = 1.0 s with ti = 0.5 s: 0.5 on the window's scale, 1.0 on the record's, computed as
// (1.0 + 0.5) - 0.5; the shift stays in t for the rest of the run.
TEST(TimeSeriesTable, TimeColumnAndTorig) {
  // clang-format off
  struct Case { int32_t torig; std::vector<std::string> times; double t1; };
  const Case cases[] = {
      {0, {"   0.5000000", "   1.0000000", "   1.5000000"}, 0.0},
      {1, {"   1.0000000", "   1.5000000", "   2.0000000"}, 0.5},
      {2, {"   0.5000000", "   1.0000000", "   1.5000000"}, 0.0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torig);
    korvel::Run run = three_rows(c.torig);
    const Written w = written_table(run);
    ASSERT_EQ(11u, w.lines.size());
    for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(c.times[r], w.lines[8 + r].substr(0, 12));
    EXPECT_EQ(c.t1, run.s.t(1));
    EXPECT_EQ(c.t1 + 2.0, run.s.t(5));
  }
}

TEST(TimeSeriesTable, NoRowsWithoutASecondWindowSample) {
  for (int32_t i_tf : {3, 2}) {
    SCOPED_TRACE(i_tf);
    korvel::Run run = three_rows(0);
    run.win.i_ti = 3;
    run.win.i_tf = i_tf;
    const Written w = written_table(run);
    EXPECT_EQ(8u, w.lines.size());
    EXPECT_EQ(column_titles(), w.lines.back());
  }
}

}  // namespace

}  // namespace korvel
