/*
 * Builds korvel's HTML pages as strings, in pieces that the caller joins: html_page_start, then
 * the body with a chart_place for each chart, then html_page_end with the output of charts_json. A
 * chart's data and its place are tied only by their id, so the two must carry the same one. Plain
 * text is escaped on its way in by html_text or append_json_string, while parameters ending in
 * _html, and charts_data, are inserted as they are and must arrive ready.
 */
#include "reports/html_page.h"

#include <cmath>

#include "reports/html_assets.h"
#include "text/csv.h"
#include "text/number_format.h"

namespace korvel {

namespace {

std::string_view as_text(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

// The library's code without its leading banner comment, which names the project's address: the
// page names no address at all, and the notice of the licence stands before the code instead.
std::string_view uplot_code() {
  std::string_view code = as_text(embedded::uplot_js, embedded::uplot_js_size);
  if (code.substr(0, 3) == "/*!") {
    const std::size_t end = code.find("*/");
    if (end != std::string_view::npos) code.remove_prefix(end + 2);
  }
  return code;
}

void append_json_string(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  const std::string utf8 = utf8_text(bytes);
  out += '"';
  for (char c : utf8) {
    // Unsigned, so that the bytes of accented UTF-8 letters, 0x80 and above, do not count as
    // control characters and pass unchanged.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || c == '<' || c == '>' || c == '&') {
      // '<' escaped too: no text in the data can end the script block that holds it.
      out += "\\u00";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

void append_json_number(std::string& out, double x) {
  // JSON has no notation for NaN or the infinities; writing them would make the whole data block
  // unreadable.
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  append_csv_number(out, x);
}

void append_json_numbers(std::string& out, const std::vector<double>& xs) {
  out += '[';
  for (std::size_t k = 0; k < xs.size(); ++k) {
    if (k > 0) out += ',';
    append_json_number(out, xs[k]);
  }
  out += ']';
}

// One mark: {"a":x,"b":y,"nome":"..."} (b left out when empty).
void append_mark(std::string& out, const char* a, double x, const char* b, double y,
                 const std::string& name) {
  // The key names go in unescaped, so they must be plain literals, as in append_marks.
  out += std::string("{\"") + a + "\":";
  append_json_number(out, x);
  if (b[0] != '\0') {
    out += std::string(",\"") + b + "\":";
    append_json_number(out, y);
  }
  out += ",\"nome\":";
  append_json_string(out, name);
  out += '}';
}

// All three lists are written even when empty, so the object has the same shape for every chart.
void append_marks(std::string& out, const ChartMarks& m) {
  out += "{\"faixas\":[";
  for (std::size_t k = 0; k < m.bands.size(); ++k) {
    if (k > 0) out += ',';
    append_mark(out, "de", m.bands[k].from, "ate", m.bands[k].to, m.bands[k].name);
  }
  out += "],\"niveis\":[";
  for (std::size_t k = 0; k < m.levels.size(); ++k) {
    if (k > 0) out += ',';
    append_mark(out, "y", m.levels[k].y, "", 0, m.levels[k].name);
  }
  out += "],\"pontos\":[";
  for (std::size_t k = 0; k < m.points.size(); ++k) {
    if (k > 0) out += ',';
    append_mark(out, "x", m.points[k].x, "y", m.points[k].y, m.points[k].name);
  }
  out += "]}";
}

void append_chart(std::string& out, const Chart& c) {
  out += "{\"id\":";
  append_json_string(out, c.id);
  out += ",\"eixo_x\":";
  append_json_string(out, c.x_label);
  out += ",\"eixo_y\":";
  append_json_string(out, c.y_label);
  out += ",\"modo\":" + std::to_string(c.mode);
  // In mode 2 the chart has no common x and each series writes its own below; in mode 1 the x of a
  // series is ignored.
  if (c.mode != 2) {
    out += ",\"x\":";
    append_json_numbers(out, c.x);
  }
  out += ",\"series\":[";
  for (std::size_t k = 0; k < c.series.size(); ++k) {
    const ChartSeries& s = c.series[k];
    out += k > 0 ? ",{\"nome\":" : "{\"nome\":";
    append_json_string(out, s.name);
    if (c.mode == 2) {
      out += ",\"x\":";
      append_json_numbers(out, s.x);
    }
    out += ",\"y\":";
    append_json_numbers(out, s.y);
    // Written only when they differ from the defaults; a missing "cor" stands for -1, the colour
    // by place.
    if (s.dashed) out += ",\"tracejada\":true";
    if (s.color >= 0) out += ",\"cor\":" + std::to_string(s.color);
    out += '}';
  }
  out += "],\"marcas\":";
  append_marks(out, c.marks);
  out += '}';
}

}  // namespace

std::string html_text(std::string_view bytes) {
  const std::string utf8 = utf8_text(bytes);
  std::string out;
  out.reserve(utf8.size());
  // The text is read once and the result is never read again, so the "&" of an entity just written
  // is not escaped a second time.
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string html_text_1252(std::string_view text) { return html_text(utf8_from_1252(text)); }

std::string shown_number(double x, int p) { return plain_number(x, p); }

std::string charts_json(const std::vector<Chart>& charts) {
  std::string out = "{\"graficos\":[";
  for (std::size_t k = 0; k < charts.size(); ++k) {
    if (k > 0) out += ',';
    append_chart(out, charts[k]);
  }
  out += "]}";
  return out;
}

// Leaves <body> open for the caller. The policy stands before the styles and scripts it governs:
// inline ones may run, everything else falls under default-src 'none'.
std::string html_page_start(std::string_view title_utf8) {
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"pt-BR\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n"
      "<meta name=\"generator\" content=\"korvel " KORVEL_VERSION "\">\n";
  out += "<title>" + html_text(title_utf8) + "</title>\n<style>\n";
  out += as_text(embedded::uplot_css, embedded::uplot_css_size);
  out += "\n";
  out += as_text(embedded::page_css, embedded::page_css_size);
  out += "</style>\n</head>\n<body>\n";
  return out;
}

// The id and the heading are escaped here, but note_html is not, so that it can hold markup. An
// empty note leaves out its paragraph.
std::string chart_place(std::string_view id, std::string_view heading_utf8,
                        std::string_view note_html) {
  std::string out = "<div class=\"grafico\" id=\"grafico-" + html_text(id) + "\">\n";
  out += "<h3>" + html_text(heading_utf8) + "</h3>\n";
  out += "<div class=\"botoes\"></div>\n<div class=\"area\"></div>\n";
  if (!note_html.empty()) out += "<p class=\"legenda-marcas\">" + std::string(note_html) + "</p>\n";
  out += "</div>\n";
  return out;
}

// The order matters: a browser runs inline scripts as it meets them, so the data block and the
// library must stand before the page's own script. The data block is not run, being of type
// application/json, and charts_data cannot close it early because charts_json escapes every '<' in
// its texts.
std::string html_page_end(std::string_view footer_html, std::string_view charts_data) {
  std::string out = "<footer>";
  out += footer_html;
  out += "</footer>\n<script id=\"korvel-dados\" type=\"application/json\">";
  out += charts_data;
  out += "</script>\n<script>\n/*! uPlot 1.6.32, github.com/leeoniya/uPlot\n";
  out += as_text(embedded::uplot_license, embedded::uplot_license_size);
  out += "\n*/\n";
  out += uplot_code();
  out += "\n</script>\n<script>\n";
  out += as_text(embedded::page_js, embedded::page_js_size);
  out += "</script>\n</body>\n</html>\n";
  return out;
}

}  // namespace korvel
