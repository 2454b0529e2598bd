#pragma once
// The pieces of korvel's HTML pages, the run's report and the campaign's: UTF-8 documents in
// Portuguese that hold everything they show, so that they open anywhere and offline: the chart
// library (uPlot 1.6.32, MIT licence, its notice in the page), the charts' script and the style
// inline, the chart data as JSON in the page, and a content security policy under which the
// page may load nothing at all.

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// One curve of a chart. In a chart of one time axis (mode 1) its y values go with the chart's
// x; in a chart of curves each on its own times (mode 2) it has its own x. NaN is a gap.
struct ChartSeries {
  std::string name;  // UTF-8, in the legend
  std::vector<double> x;
  std::vector<double> y;
  bool dashed = false;
  int color = -1;  // index into the page's colours; -1: by its place
};

// What a chart marks besides its curves: shaded stretches of time, dashed levels, labelled
// points.
struct ChartMarks {
  struct Band {
    double from, to;
    std::string name;
  };
  struct Level {
    double y;
    std::string name;
  };
  struct Point {
    double x, y;
    std::string name;
  };
  std::vector<Band> bands;
  std::vector<Level> levels;
  std::vector<Point> points;
};

struct Chart {
  std::string id;                // names its place on the page (chart_place)
  std::string x_label, y_label;  // UTF-8
  int mode = 1;                  // 1: one time axis; 2: each curve on its own times
  std::vector<double> x;         // mode 1
  std::vector<ChartSeries> series;
  ChartMarks marks;
};

// The text escaped for HTML (and XML) content and attribute values (& < > " ').
std::string html_text(std::string_view utf8);
// The same from a Windows-1252 text (the reports' texts).
std::string html_text_1252(std::string_view text);

// A figure with the digits the text reports print: rounded to p significant digits, as 1PE15.6
// (p = 7) or 1PE15.7 (p = 8) round it, in plain decimal form ("1281.234", "0.012"); NaN and the
// infinities as the reports write them.
std::string shown_number(double x, int p);

// The chart data as the page's script reads it: {"graficos": [...]}. Numbers in the shortest
// form that reads back as the same double, NaN and the infinities as null (a gap).
std::string charts_json(const std::vector<Chart>& charts);

// The document up to and with <body>: the title (UTF-8), the style sheets.
std::string html_page_start(std::string_view title_utf8);
// A chart's place: a heading, the buttons, the drawing area and a note below it (HTML).
std::string chart_place(std::string_view id, std::string_view heading_utf8,
                        std::string_view note_html);
// The rest of the document: the footer (HTML), the data, the chart library with its licence
// notice and the charts' script.
std::string html_page_end(std::string_view footer_html, std::string_view charts_data);

}  // namespace korvel
