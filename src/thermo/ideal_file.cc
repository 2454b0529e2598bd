/*
 * Turns the CSV text of ideal figures into an IdealFigures. The text is cut into lines and the
 * lines into fields, and a table ties a figure's name to its unit and to the member that receives
 * its number, so one loop serves all the rows. The first problem met ends the reading with a
 * FileError, so a caller never gets a partly filled result.
 */
#include "thermo/ideal_file.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "core/errors.h"

namespace korvel {

namespace {

struct Quantity {
  const char* name;
  const char* unit;
  double IdealFigures::*figure;
};

// The name lookup, the unit check and the duplicate check all run over this table, so a new figure
// needs a row here and a member that starts as NAN.
const Quantity kQuantities[] = {
    {"T0", "K", &IdealFigures::T0},      {"M", "g/mol", &IdealFigures::M},
    {"gamma", "", &IdealFigures::gamma}, {"cstar", "m/s", &IdealFigures::cstar},
    {"Cf", "", &IdealFigures::Cf},       {"Cf_vacuo", "", &IdealFigures::Cf_vacuo},
    {"Isp", "s", &IdealFigures::Isp},    {"Isp_vacuo", "s", &IdealFigures::Isp_vacuo},
    {"pe", "MPa", &IdealFigures::pe},    {"rho", "kg/m3", &IdealFigures::rho},
};

// The lines of the text, without their line ends.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

}  // namespace

bool is_ideal_file_text(std::string_view text) {
  // The header has 22 characters, so 64 hold it and its line end without splitting a long text. A
  // longer first line is cut here but still differs from the header.
  const std::vector<std::string> lines = lines_of(text.substr(0, 64));
  return !lines.empty() && lines[0] == kIdealHeader;
}

IdealFigures read_ideal_file(std::string_view text, const std::string& path) {
  const auto refuse = [&path](std::size_t line, const std::string& why) {
    return FileError(path, static_cast<long>(line), FileError::Kind::refused, why);
  };
  const std::vector<std::string> lines = lines_of(text);
  if (lines.empty() || lines[0] != kIdealHeader)
    throw refuse(1, std::string("ideal: o cabecalho deve ser ") + kIdealHeader);
  IdealFigures f;
  std::vector<bool> seen(std::size(kQuantities), false);
  for (std::size_t n = 1; n < lines.size(); ++n) {
    // lines_of keeps empty lines, so n + 1 stays the line's number in the text.
    const std::size_t line = n + 1;
    if (lines[n].empty()) continue;
    const std::vector<std::string> fields = fields_of(lines[n]);
    if (fields.size() != 3) throw refuse(line, "ideal: a linha deve ser grandeza,valor,unidade");
    std::size_t k = 0;
    while (k < std::size(kQuantities) && fields[0] != kQuantities[k].name) ++k;
    if (k == std::size(kQuantities))
      throw refuse(line, "ideal: grandeza desconhecida \"" + fields[0] + "\"");
    const Quantity& q = kQuantities[k];
    if (seen[k]) throw refuse(line, "ideal: " + fields[0] + " repetida");
    seen[k] = true;
    if (fields[2] != q.unit)
      throw refuse(line, "ideal: a unidade de " + fields[0] + " e \"" + q.unit + "\", nao \"" +
                             fields[2] + "\"");
    const std::string& s = fields[1];
    double v = NAN;
    const auto read = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops quietly at the x of "12x" and accepts "inf" and "nan", so both the end
    // pointer and finiteness are checked.
    if (s.empty() || read.ec != std::errc() || read.ptr != s.data() + s.size() || !std::isfinite(v))
      throw refuse(line, "ideal: o valor de " + fields[0] + " nao e um numero");
    if (!(v > 0)) throw refuse(line, "ideal: o valor de " + fields[0] + " deve ser positivo");
    f.*q.figure = v;
  }
  if (std::isnan(f.cstar)) throw refuse(0, "ideal: falta a linha de cstar");
  if (std::isnan(f.gamma)) throw refuse(0, "ideal: falta a linha de gamma");
  if (!(f.gamma > 1)) throw refuse(0, "ideal: gamma deve passar de 1");
  return f;
}

}  // namespace korvel
