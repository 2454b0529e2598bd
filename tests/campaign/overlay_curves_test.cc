// The whole curves of the overlays, read back from the firings' series files: the window's
// every row on the curve's scales where the file is the firing's own, and nothing (so that the
// firing's thinned curve is drawn) for any file that is not.

#include "campaign/overlay_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/case_folder.h"

namespace korvel {

namespace {

constexpr double kT5 = 0.01234;

struct Series {
  std::vector<double> t, F, P0, Pm;  // Pm empty: no measured pressure
};

Series series_of(int rows, bool measured) {
  Series s;
  for (int i = 0; i < rows; ++i) {
    s.t.push_back(1e-4 * i - 0.002);
    s.F.push_back(100.0 + (i % 7) + 0.1 * std::sin(i));
    s.P0.push_back(2e6 + 1000.0 * i);
    if (measured) s.Pm.push_back(1.9e6 + 37.0 * i);
  }
  return s;
}

std::string number(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// The file as the runs write it: t, F, Ii, P0, fm, c_inst, FP, FQML and Pm, with CR LF.
std::string csv_of(const Series& s) {
  std::string text = "t [s],F [N],Ii [N.s],P0 [Pa],fm [kg/s],c_inst [m/s],FP [N],FQML [N]";
  text += s.Pm.empty() ? "\r\n" : ",Pm [Pa]\r\n";
  for (std::size_t i = 0; i < s.t.size(); ++i) {
    text += number(s.t[i]) + "," + number(s.F[i]) + ",1.5," + number(s.P0[i]) + ",0.25,1400,3,4";
    if (!s.Pm.empty()) text += "," + number(s.Pm[i]);
    text += "\r\n";
  }
  return text;
}

// The curve's points of the series: time from the 5 % rise, thrust, pressures in bar.
std::vector<CurvePoint> points_of(const Series& s) {
  std::vector<CurvePoint> c;
  for (std::size_t i = 0; i < s.t.size(); ++i)
    c.push_back({s.t[i] - kT5, s.F[i], s.P0[i] / 1e5, s.Pm.empty() ? NAN : s.Pm[i] / 1e5});
  return c;
}

// The firing whose thinned curve holds the rows given of the series.
Firing firing_of(const Series& s, const std::vector<std::size_t>& thinned) {
  Firing f;
  f.series_csv = "caso_serie.csv";
  f.t5 = kT5;
  if (!s.Pm.empty()) f.value[kPmaxM] = 20.0;
  const std::vector<CurvePoint> c = points_of(s);
  for (std::size_t i : thinned) f.curve.push_back(c[i]);
  return f;
}

std::vector<std::size_t> all_rows(std::size_t n) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < n; ++i) rows.push_back(i);
  return rows;
}

bool same_bits(const std::vector<CurvePoint>& a, const std::vector<CurvePoint>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

TEST(WholeCurve, IsEveryRowOfTheFiringsOwnSeries) {
  // 2,501 rows are thinned to every third (the rows 0, 3, ..., 2,499) and the last.
  std::vector<std::size_t> every_third;
  for (std::size_t i = 0; i < 2501; i += 3) every_third.push_back(i);
  every_third.push_back(2500);
  struct Case {
    const char* name;
    int rows;
    bool measured;
    std::vector<std::size_t> thinned;
  };
  const Case cases[] = {
      {"a short window", 5, false, all_rows(5)},
      {"a measured pressure", 7, true, all_rows(7)},
      {"a window thinned", 2501, false, every_third},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CaseFolder dir = CaseFolder::bare();
    const Series s = series_of(c.rows, c.measured);
    write_file(dir.at("caso_serie.csv"), csv_of(s));
    const std::optional<std::vector<CurvePoint>> whole =
        whole_curve(dir.root().string(), firing_of(s, c.thinned));
    ASSERT_TRUE(whole.has_value());
    if (c.measured) {
      EXPECT_EQ(points_of(s), *whole);
    } else {
      EXPECT_TRUE(same_bits(points_of(s), *whole));  // the NaNs of Pm as they are
    }
  }
}

TEST(WholeCurve, NothingForAFileThatIsNotTheFiringsSeries) {
  const Series s = series_of(6, true);
  const std::string good = csv_of(s);
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::function<void(const CaseFolder&)> make;
    std::vector<std::size_t> thinned;
  };
  auto file = [](std::string text) {
    return [text](const CaseFolder& dir) { write_file(dir.at("caso_serie.csv"), text); };
  };
  const std::string last_end = good.substr(0, good.size() - 2);
  const Case cases[] = {
      {"no file", [](const CaseFolder&) {}, all_rows(6)},
      {"a thrust that is not a number", file(replaced(number(s.F[2]), "nan")), all_rows(6)},
      {"an infinite pressure", file(replaced(number(s.P0[3]), "inf")), all_rows(6)},
      {"a measured pressure missing", file(replaced("," + number(s.Pm[1]) + "\r", "\r")),
       all_rows(6)},
      {"a field too many", file(replaced(number(s.Pm[4]), number(s.Pm[4]) + ",1")), all_rows(6)},
      {"a last record cut short", file(last_end), all_rows(6)},
      {"a header alone", file(good.substr(0, good.find("\r\n") + 2)), all_rows(6)},
      {"another firing's series (a row less)", file(good), all_rows(5)},
      {"another firing's series (a value changed)", file(replaced(number(s.F[5]), "101")),
       all_rows(6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CaseFolder dir = CaseFolder::bare();
    c.make(dir);
    EXPECT_FALSE(whole_curve(dir.root().string(), firing_of(s, c.thinned)).has_value());
  }
}

}  // namespace

}  // namespace korvel
