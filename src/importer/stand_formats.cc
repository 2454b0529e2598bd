#include "importer/stand_formats.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "core/errors.h"
#include "text/stand_table.h"

namespace korvel {

EngCurve read_eng(std::string_view bytes, const std::string& path) {
  EngCurve eng;
  LineCursor cursor(without_bom(bytes));
  std::string_view line;
  std::vector<std::string_view> fields;
  while (cursor.next(line)) {
    split_fields(line, ' ', fields);
    if (fields.empty() || fields[0].front() == ';') {
      ++eng.comment_lines;
      continue;
    }
    if (eng.header_line == 0) {
      // name diameter length delays propellant-mass total-mass maker
      eng.header_line = cursor.line();
      double M = 0;
      if (fields.size() < 7 || parse_field(fields[4], false, M) != FieldKind::number)
        throw FileError(path, cursor.line(), FileError::Kind::refused,
                        "o cabecalho de um arquivo .eng tem sete campos (nome, diametro, "
                        "comprimento, atrasos, massa de propelente, massa total, fabricante)");
      eng.name = std::string(fields[0]);
      eng.maker = std::string(fields[6]);
      eng.M = M;
      continue;
    }
    double t = 0, F = 0;
    if (fields.size() < 2 || parse_field(fields[0], false, t) != FieldKind::number ||
        parse_field(fields[1], false, F) != FieldKind::number)
      throw FileError(path, cursor.line(), FileError::Kind::unreadable, std::string(line),
                      "cada ponto da curva tem tempo e empuxo");
    eng.knots.t.push_back(t);
    eng.knots.F.push_back(F);
    eng.knots.line.push_back(static_cast<int32_t>(cursor.line()));
  }
  if (eng.knots.t.empty())
    throw FileError(path, 0, FileError::Kind::refused, "nenhum ponto da curva no arquivo .eng");
  return eng;
}

namespace {

bool integer_line(std::string_view line, long& value) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  return !line.empty() && ec == std::errc() && end == line.data() + line.size();
}

}  // namespace

std::optional<DatRecord> read_dat(std::string_view bytes, int32_t frequency) {
  std::vector<std::string_view> lines;
  LineCursor cursor(without_bom(bytes));
  std::string_view line;
  while (cursor.next(line)) lines.push_back(line);
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
    lines.pop_back();
  const long m = static_cast<long>(lines.size());
  // The point count: an integer of the header equal to the number of lines after the header.
  std::vector<std::pair<long, long>> integers;  // (line index, value)
  for (long k = 0; k < m && k < 80; ++k) {
    long v = 0;
    if (integer_line(lines[static_cast<std::size_t>(k)], v)) integers.emplace_back(k, v);
  }
  // The largest count first: a field of the header that happens to be a whole number (a casing
  // code, a mass) is then never taken for the count of fewer lines at the end.
  std::vector<std::size_t> order(integers.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return integers[x].second > integers[y].second;
  });
  for (const std::size_t a : order) {
    const auto [index, count] = integers[a];
    if (count < 2 || count >= m) continue;
    const long header = m - count;
    if (header <= index) continue;
    DatRecord dat;
    dat.header_lines = header;
    dat.name = std::string(lines[0]);
    // The rate: a later integer r of the header followed by the test length count / r.
    for (std::size_t b = a + 1; b + 1 < integers.size() && integers[b + 1].first < header; ++b)
      // Any header integer may be huge: the product is checked by division.
      if (const long r = integers[b].second; r > 0 && r <= std::numeric_limits<int32_t>::max() &&
                                             count % r == 0 &&
                                             integers[b + 1].second == count / r) {
        dat.rate = static_cast<int32_t>(integers[b].second);
        break;
      }
    if (frequency > 0) dat.rate = frequency;
    const double rate = dat.rate > 0 ? dat.rate : 1.0;
    bool numbers = true;
    for (long k = header; k < m && numbers; ++k) {
      std::vector<std::string_view> fields;
      split_fields(lines[static_cast<std::size_t>(k)], ' ', fields);
      double F = 0;
      numbers = fields.size() == 1 && parse_field(fields[0], false, F) == FieldKind::number;
      dat.samples.t.push_back(static_cast<double>(k - header) / rate);
      dat.samples.F.push_back(F);
      dat.samples.line.push_back(static_cast<int32_t>(k + 1));
    }
    if (numbers) return dat;
  }
  return std::nullopt;
}

}  // namespace korvel
