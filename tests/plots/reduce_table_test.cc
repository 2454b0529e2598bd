// The table cut down to a plot's pixel columns: which fields are read as plain numbers, which
// rows hold the extremes, which rows each column keeps, the plot area the plotter prints, and
// the rows written with the table's own bytes.

#include "plots/reduce_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/worker_threads.h"
#include "support/run_binary.h"
#include "table_rows.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

// KORVEL_REDUCAO set to value, or unset (nullptr, or on Windows empty, which reads as unset).
void set_threshold(const char* value) {
#ifdef _WIN32
  _putenv_s("KORVEL_REDUCAO", value ? value : "");
#else
  if (value) {
    setenv("KORVEL_REDUCAO", value, 1);
  } else {
    unsetenv("KORVEL_REDUCAO");
  }
#endif
}

const std::string kHeader = "#\r\n#  Caso   = teste\r\n#  t[s]        F[N]\r\n";

std::string row(double t, double f, double g = 0) { return table_row(t, f, g); }

struct Table {
  CaseFolder dir = CaseFolder::bare();
  std::string path = (dir.root() / "tabela.txt").string();
  std::vector<std::string> rows;
  void write() const {
    std::string text = kHeader;
    for (const std::string& r : rows) text += r;
    write_file(path, text);
  }
};

TEST(PlotTable, FieldsThatAreNotPlainNumbersMakeTheColumnUnreducible) {
  struct Case {
    const char* field;  // 15 characters, put in column 3 of the second row
    bool reducible;
  };
  const Case cases[] = {
      {"   1.234567E+02", true},  {"  -1.234567E-02", true},  {"   0.000000E+00", true},
      {"            NaN", false}, {"       Infinity", false}, {"***************", false},
      {"   1.234567+100", false}, {"   1.234567E+2 ", false}, {"   1.2345x7E+02", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Table t;
    t.rows = {row(0, 1, 1), row(0.001, 2, 2), row(0.002, 3, 3)};
    t.rows[1].replace(12 + 15, 15, c.field);
    t.write();
    const std::optional<PlotTable> table = PlotTable::read(t.path, 3, {2, 3});
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->reducible(2));
    EXPECT_EQ(table->reducible(3), c.reducible);
    EXPECT_FALSE(table->reducible(4));  // not asked for
  }
}

TEST(PlotTable, OnlyATableOfTheRowsGivenIsRead) {
  struct Case {
    const char* what;
    int64_t rows;        // given
    std::string change;  // put in place of the second row's time
  };
  const Case cases[] = {
      {"as written", 3, ""},
      {"more rows given than there are", 4, ""},
      {"a time that is not a plain number", 3, "************"},
      {"a time of another form", 3, "   0.00100  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    t.rows = {row(0, 1), row(0.001, 2), row(0.002, 3)};
    if (!c.change.empty()) t.rows[1].replace(0, 12, c.change);
    t.write();
    const bool read = PlotTable::read(t.path, c.rows, {2}).has_value();
    EXPECT_EQ(read, c.change.empty() && c.rows == 3);
  }
  Table one_less;  // the first row would be taken for the end of the header
  one_less.rows = {row(0, 1), row(0.001, 2), row(0.002, 3)};
  one_less.write();
  EXPECT_FALSE(PlotTable::read(one_less.path, 2, {2}));
  Table longer;
  longer.rows = {row(0, 1), row(0.001, 2) + " ", row(0.002, 3)};
  longer.write();
  EXPECT_FALSE(PlotTable::read(longer.path, 3, {2}));
}

// An area of ten columns over one second: the time t falls in column floor(10 t + 0.5).
const PlotArea kArea{0, 10, 0.0, 1.0};

TEST(PlotTable, EachColumnKeepsItsFirstLastSmallestAndLargestSample) {
  struct Case {
    const char* what;
    std::vector<double> t, f;
    std::vector<int64_t> kept;  // worked out by hand from the columns of t
  };
  // Times 0.061 .. 0.139 fall in column 1 (0.05 .. 0.15); 0.151 .. 0.249 in column 2.
  const Case cases[] = {
      {"a spike of one sample inside a column",
       {0.061, 0.072, 0.083, 0.094, 0.105, 0.116, 0.127, 0.138},
       {5, 5, 5, 90, 5, 5, 5, 5},
       {0, 3, 7}},
      {"noise: the smallest and the largest in their order",
       {0.061, 0.072, 0.083, 0.094, 0.105, 0.116, 0.127, 0.138},
       {5, 7, -2, 3, 4, 11, 6, 5},
       {0, 2, 5, 7}},
      {"a step between two columns",
       {0.101, 0.112, 0.123, 0.134, 0.161, 0.172, 0.183, 0.194},
       {1, 1, 1, 1, 9, 9, 9, 9},
       {0, 3, 4, 7}},
      {"a gap: columns without a sample",
       {0.101, 0.112, 0.551, 0.562, 0.573},
       {1, 2, 3, 8, 4},
       {0, 1, 2, 3, 4}},
      {"a sample on a column's edge is kept",
       {0.061, 0.072, 0.083, 0.15, 0.161, 0.172, 0.183},
       {1, 1, 1, 1, 1, 1, 1},
       {0, 2, 3, 4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    for (std::size_t i = 0; i < c.t.size(); ++i) t.rows.push_back(row(c.t[i], c.f[i]));
    t.write();
    const std::optional<PlotTable> table =
        PlotTable::read(t.path, static_cast<int64_t>(c.t.size()), {2});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->reduced_rows({2}, kArea), c.kept);
  }
}

TEST(PlotTable, SeveralCurvesKeepTheRowsOfEach) {
  Table t;
  const double f[] = {1, 9, 1, 1, 1};
  const double g[] = {0, 0, 0, -4, 0};
  for (int i = 0; i < 5; ++i) t.rows.push_back(row(0.061 + 0.01 * i, f[i], g[i]));
  t.write();
  const std::optional<PlotTable> table = PlotTable::read(t.path, 5, {2, 3});
  ASSERT_TRUE(table);
  EXPECT_EQ(table->reduced_rows({2}, kArea), (std::vector<int64_t>{0, 1, 4}));
  EXPECT_EQ(table->reduced_rows({2, 3}, kArea), (std::vector<int64_t>{0, 1, 3, 4}));
  // The first and last rows, the times' extremes (the same) and each curve's.
  EXPECT_EQ(table->extreme_rows({2, 3}), (std::vector<int64_t>{0, 1, 3, 4}));
  EXPECT_EQ(table->extreme_rows({3}), (std::vector<int64_t>{0, 3, 4}));
}

// Read in parts side by side, the table gives what one reader gives.
TEST(PlotTable, ReadInPartsTheSameAsByOne) {
  Table t;
  for (int i = 0; i < 3000; ++i) t.rows.push_back(row(0.0005 * i, (i * 7919) % 1013, i % 17));
  t.write();
  const int32_t earlier = pool_limits().min_record_samples;
  pool_limits().min_record_samples = 1 << 30;
  const std::optional<PlotTable> one = PlotTable::read(t.path, 3000, {2, 3});
  pool_limits().min_record_samples = 100;
  const std::optional<PlotTable> parts = PlotTable::read(t.path, 3000, {2, 3});
  pool_limits().min_record_samples = earlier;
  ASSERT_TRUE(one && parts);
  const PlotArea area{40, 1200, 0.0, 1.5};
  EXPECT_EQ(one->extreme_rows({2, 3}), parts->extreme_rows({2, 3}));
  EXPECT_EQ(one->reduced_rows({2, 3}, area), parts->reduced_rows({2, 3}, area));
  // The first and last rows, and the first row of the smallest and of the largest f.
  int lo = 0, hi = 0;
  for (int i = 1; i < 3000; ++i) {
    if ((i * 7919) % 1013 < (lo * 7919) % 1013) lo = i;
    if ((i * 7919) % 1013 > (hi * 7919) % 1013) hi = i;
  }
  std::vector<int64_t> want{0, lo, hi, 2999};
  std::sort(want.begin(), want.end());
  want.erase(std::unique(want.begin(), want.end()), want.end());
  EXPECT_EQ(want, parts->extreme_rows({2}));
}

TEST(PlotTable, WritesTheHeaderAndTheRowsWithTheirBytes) {
  Table t;
  for (int i = 0; i < 6; ++i) t.rows.push_back(row(0.01 * i, i * i));
  t.write();
  const std::optional<PlotTable> table = PlotTable::read(t.path, 6, {2});
  ASSERT_TRUE(table);
  const std::string out = (t.dir.root() / "reduzida.txt").string();
  ASSERT_TRUE(table->write_rows(out, {0, 2, 3, 5}));
  EXPECT_EQ(file_bytes(out), kHeader + t.rows[0] + t.rows[2] + t.rows[3] + t.rows[5]);
}

TEST(PlotArea, ReadsTheFourNumbersThePlotterPrints) {
  struct Case {
    const char* text;
    bool read;
  };
  const Case cases[] = {
      {"82 1252 0 20\n", true},    {"82 1252 -0.5 12.25", true},
      {"82 1252 0 20 7\n", false}, {"82 1252 0\n", false},
      {"82 82 0 20\n", false},     {"82 1252 20 20\n", false},
      {"82 1252 nan 20\n", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<PlotArea> a = read_plot_area(c.text);
    EXPECT_EQ(a.has_value(), c.read);
  }
  const std::optional<PlotArea> a = read_plot_area("82 1252 -0.5 12.25\n");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->left, 82);
  EXPECT_EQ(a->right, 1252);
  EXPECT_EQ(a->x_min, -0.5);
  EXPECT_EQ(a->x_max, 12.25);
  EXPECT_NE(plot_area_commands("./a.txt").find("set print './a.txt'"), std::string::npos);
}

TEST(ReductionThreshold, NeverBelowTheImageWidth) {
  struct Case {
    const char* value;  // nullptr: unset
    bool default_value;
    int64_t rows;
  };
  const Case cases[] = {{"5000", false, 5000},     {"10", false, kImageWidth},
                        {"0", false, kImageWidth}, {"x", true, 0},
                        {"-3", true, 0},           {nullptr, true, 0}};
  set_threshold(nullptr);
  const int64_t fallback = reduction_threshold();
  EXPECT_GE(fallback, kImageWidth);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    set_threshold(c.value);
    EXPECT_EQ(reduction_threshold(), c.default_value ? fallback : c.rows);
  }
  set_threshold(nullptr);
}

}  // namespace

}  // namespace korvel
