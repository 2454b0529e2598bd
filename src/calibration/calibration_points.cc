/*
 * Reads a delimited text into calibration points with the loads in newtons. The table's shape
 * comes first, then the names line gives columns their roles and units, and only then are the
 * numbers read: reading, load and uncertainty in one pass, the marks in a second. The points are
 * parallel vectors matched by index, so a row that cannot be used refuses the whole file instead
 * of being dropped.
 */
#include "calibration/calibration_points.h"

#include <algorithm>
#include <initializer_list>

#include "core/errors.h"
#include "core/message_text.h"
#include "text/column_names.h"
#include "text/number_format.h"
#include "text/stand_table.h"
#include "text/units.h"

namespace korvel {

namespace {

// The values index kWords, kColumnNames and the arrays column and units, so their order must
// agree. kColumns is both the number of roles and the answer "no role".
enum Column { kReading, kLoad, kUncertainty, kMark, kColumns };

// clang-format off
const std::initializer_list<const char*> kWords[kColumns] = {
    {"leitura", "leituras", "reading", "readings", "sinal", "signal", "contagens", "counts",
     "adc", "bruto", "raw", "mv", "x"},
    {"carga", "cargas", "load", "referencia", "reference", "peso", "weight", "massa", "mass",
     "forca", "force", "f", "y"},
    {"u", "incerteza", "uncertainty", "sigma"},
    {"sentido", "direcao", "direction"},
};
const char* const kColumnNames[kColumns] = {"leitura", "carga", "u (incerteza)", "sentido"};
// Words are compared exactly, so these stay in lower case.
const std::initializer_list<const char*> kUnits = {"n", "kn", "kgf", "gf", "lbf", "lb", "lbs",
                                                   "kg", "g"};
// clang-format on

bool one_of(const std::string& w, std::initializer_list<const char*> list) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

// The column a name stands for (kColumns for none) and the unit it gives ("" for none). The
// first word that names a column decides; a unit is any later word that is one.
Column column_of(std::string_view name, std::string& unit) {
  const std::vector<std::string> words = name_words(name);
  Column role = kColumns;
  std::size_t at = 0;
  // The increment runs before the role is tested again, so at ends one past the deciding word. For
  // the words carga, kgf the role is found at 0 and the unit search starts at 1; a unit before the
  // deciding word is not seen.
  for (; at < words.size() && role == kColumns; ++at)
    for (int c = 0; c < kColumns; ++c)
      if (one_of(words[at], kWords[c])) role = static_cast<Column>(c);
  unit.clear();
  for (; at < words.size(); ++at)
    if (unit.empty() && one_of(words[at], kUnits)) unit = words[at];
  return role;
}

[[noreturn]] void refuse(const std::string& path, long line, const std::string& why) {
  throw FileError(path, line, FileError::Kind::refused, why);
}

void check_rows(const TableColumns& cols, const std::string& path) {
  const RowCounts& n = cols.counts;
  if (n.incomplete + n.not_a_number > 0)
    refuse(path, n.first_passed.empty() ? 0 : n.first_passed[0].line,
           "ponto com um campo vazio, um nan ou outro numero de campos");
}

}  // namespace

CalibrationPoints read_calibration_points(std::string_view bytes, const std::string& path) {
  const TableShape shape = find_shape(bytes, path);
  if (shape.names.empty())
    refuse(path, 0,
           "falta a linha de nomes das colunas: leitura, carga com a unidade (N, kgf, kg, g, "
           "lbf) e, se houver, u (incerteza padrao da carga) e sentido (1 carga, -1 descarga)");
  // -1 marks a role without a column.
  int column[kColumns] = {-1, -1, -1, -1};
  std::string units[kColumns];
  for (int k = 0; k < shape.fields; ++k) {
    std::string unit;
    const Column c = column_of(shape.names[static_cast<std::size_t>(k)], unit);
    if (c == kColumns) continue;
    if (column[c] >= 0)
      refuse(
          path, shape.names_line,
          std::string("duas colunas de ") + kColumnNames[c] + ": " + listed_columns(shape.names));
    column[c] = k;
    units[c] = unit;
  }
  for (int c : {kReading, kLoad})
    if (column[c] < 0)
      refuse(path, shape.names_line,
             std::string("nenhuma coluna de ") + kColumnNames[c] +
                 "; colunas: " + listed_columns(shape.names));
  CalibrationPoints p;
  // There is no default unit: kilograms taken as newtons would put every load off by a factor of
  // about 9.8.
  const Unit* load = find_unit(Quantity::force, units[kLoad]);
  if (load == nullptr)
    refuse(path, shape.names_line,
           "o nome da coluna das cargas deve dizer a unidade (" + unit_names(Quantity::force) +
               "): " + quote(shape.names[static_cast<std::size_t>(column[kLoad])]));
  p.load_factor = load->factor;
  p.load_unit = load->name;
  // Without a known unit of its own, the uncertainty shares the load's: with loads in kg, a column
  // "u" is scaled as kg, but "u (N)" as newtons.
  double u_factor = p.load_factor;
  if (const Unit* u = find_unit(Quantity::force, units[kUncertainty])) u_factor = u->factor;

  // This order fixes the slots of cols.values used below: 0 reading, 1 load, 2 uncertainty.
  const int wanted[3] = {column[kReading], column[kLoad], column[kUncertainty]};
  TableColumns cols = read_columns(bytes, shape, wanted, path);
  check_rows(cols, path);
  if (cols.line.empty()) refuse(path, 0, "nenhum ponto de calibracao");
  p.x = std::move(cols.values[0]);
  p.y = std::move(cols.values[1]);
  for (double& y : p.y) y *= p.load_factor;
  if (column[kUncertainty] >= 0) {
    p.u = std::move(cols.values[2]);
    for (std::size_t k = 0; k < p.u.size(); ++k) {
      // Tested before scaling, so the message quotes the number in the file's own unit.
      if (!(p.u[k] >= 0))
        refuse(path, cols.line[k], "incerteza negativa: " + plain_number(p.u[k], 9));
      p.u[k] *= u_factor;
    }
  }
  if (column[kMark] >= 0) {
    // The three slots of the first pass are taken, so the marks are read apart and paired with the
    // points by position.
    const int marks[3] = {column[kMark], -1, -1};
    const TableColumns m = read_columns(bytes, shape, marks, path);
    check_rows(m, path);
    for (std::size_t k = 0; k < m.line.size(); ++k) {
      const double v = m.values[0][k];
      if (v != 1 && v != -1)
        refuse(path, m.line[k],
               "o sentido deve ser 1 (carga) ou -1 (descarga), nao " + plain_number(v, 9));
      p.mark.push_back(v == 1 ? 1 : -1);
    }
  }
  // Moved last, because the uncertainty check above still takes its line numbers from cols.line.
  p.line = std::move(cols.line);
  return p;
}

}  // namespace korvel
