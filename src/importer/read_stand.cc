/*
 * Turns the bytes of a stand file into samples in SI units plus a record of how they were read.
 * read_stand parses the calibration first, then read_stand_file picks a reader by the file's form
 * and hashes the same bytes alongside; afterwards the calibration converts the force, and a second
 * file may supply the pressure. Line numbers travel with a table's samples, so that a value
 * refused late can still be traced to its row. Faults leave as FileError, and the samples are
 * parted from the findings only at the end.
 */
#include "importer/read_stand.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/errors.h"
#include "core/message_text.h"
#include "core/platform.h"
#include "core/read_file.h"
#include "core/sha256.h"
#include "core/worker_threads.h"
#include "importer/columns.h"
#include "importer/stand_formats.h"
#include "text/units.h"

namespace korvel {

namespace {

constexpr double kAmbient = 101325.0;   // added to a relative pressure [Pa]
constexpr std::size_t kMostKnots = 64;  // a file of this few samples is a curve's knots

bool all_integers(const std::vector<double>& v) {
  for (double x : v)
    if (x != std::floor(x)) return false;
  return true;
}

// Times 0, 2, 3, 9 give steps 2, 1, 6, whose median is 2; an even count yields the upper of the
// middle two. At most the first 10000 steps are looked at, and fewer than two times give 0.
double median_step(const std::vector<double>& t) {
  if (t.size() < 2) return 0;
  std::vector<double> steps;
  const std::size_t n = std::min<std::size_t>(t.size(), 10001);
  for (std::size_t k = 1; k < n; ++k) steps.push_back(t[k] - t[k - 1]);
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
  return steps[steps.size() / 2];
}

const char* quantity_word(Quantity q) {
  return q == Quantity::time ? "tempo" : q == Quantity::force ? "empuxo" : "pressao";
}

// The unit of a quantity by its spelling; FileError naming the units known when none.
const Unit& unit_of(Quantity q, const std::string& spelling, const std::string& path) {
  if (const Unit* u = find_unit(q, spelling)) return *u;
  throw FileError(path, 0, FileError::Kind::refused,
                  std::string("unidade de ") + quantity_word(q) + " desconhecida " +
                      quote(spelling) + " (conhecidas: " + unit_names(q) + ")");
}

// The values in SI units: value * factor + add. A value that is no longer finite (1e308 kgf) is
// refused as a non-number would be, naming its line.
void to_si(std::vector<double>& v, const std::vector<int32_t>& lines, double factor, double add,
           const char* unit, const std::string& path) {
  for (std::size_t k = 0; k < v.size(); ++k) {
    const double x = v[k] * factor + add;
    if (!std::isfinite(x))
      throw FileError(path, k < lines.size() ? lines[k] : 0, FileError::Kind::refused,
                      "o valor " + message_number(v[k]) + " " + unit +
                          " nao cabe num numero depois da conversao para o SI");
    v[k] = x;
  }
}

// An absolute pressure below zero is no pressure: a relative one read as absolute, or a sign
// lost. Refused naming its line.
void refuse_negative_pressure(const std::vector<double>& P, const std::vector<int32_t>& lines,
                              double factor, bool gauge, const char* unit,
                              const std::string& path) {
  for (std::size_t k = 0; k < P.size(); ++k) {
    if (P[k] >= 0) continue;
    // The conversion is undone so that the message quotes the file's own figure: -2 bar relative
    // became -98675 Pa, and (-98675 - 101325) / 100000 is -2 again.
    throw FileError(
        path, k < lines.size() ? lines[k] : 0, FileError::Kind::refused,
        "a pressao " + message_number((P[k] - (gauge ? kAmbient : 0.0)) / factor) + " " + unit +
            (gauge ? " relativa, somada a pressao ambiente, da uma pressao absoluta negativa"
                   : " e absoluta e negativa (se e relativa: --pressao-relativa)"));
  }
}

// Converts a time column to seconds; a column without a unit of integers a step of 1 or more
// apart is a millisecond clock.
ColumnRead to_seconds(std::vector<double>& t, const std::vector<int32_t>& lines, std::string unit,
                      const std::string& path) {
  ColumnRead c;
  if (unit.empty()) {
    // Times 0, 1, 2 are taken as ms, while 0, 0.001, 0.002 fail the integer test and are taken as
    // s. A unit from a name or an option skips this guess.
    unit = all_integers(t) && median_step(t) >= 1 ? "ms" : "s";
    c.unit_deduced = true;
  }
  const Unit& u = unit_of(Quantity::time, unit, path);
  c.unit = u.name;
  c.factor = u.factor;
  to_si(t, lines, u.factor, 0, u.name, path);
  return c;
}

// A table without names gives an empty name; with names, k must be a valid index, as a -1 would be
// cast to a huge one.
std::string column_name(const TableShape& shape, int k) {
  return shape.names.empty() ? std::string() : shape.names[static_cast<std::size_t>(k)];
}

std::string column_label(const TableShape& shape, int k) {
  std::string label = "coluna " + std::to_string(k + 1);
  if (!shape.names.empty()) label += ' ' + quote(column_name(shape, k));
  return label;
}

StandFile read_table(std::string_view bytes, const ImportOptions& o, const std::string& path) {
  StandFile src;
  TableRead& table = src.table;
  table.shape = find_shape(bytes, path);
  const TableShape& shape = table.shape;
  const ColumnChoice c = choose_columns(shape, o, path);
  // The order here fixes where the values land: time in cols.values[0], force in [1], pressure in
  // [2]; an absent column keeps its slot, with a negative index.
  const int wanted[3] = {c.time, c.force, c.pressure};
  TableColumns cols = read_columns(bytes, shape, wanted, path);
  if (cols.line.empty())
    throw FileError(path, 0, FileError::Kind::refused, "nenhuma linha completa de numeros");
  table.counts = std::move(cols.counts);
  table.rows_used = cols.line.size();
  // From here the line numbers live in src.s.line; cols.line has been moved from, and the checks
  // below read the new place.
  src.s.line = std::move(cols.line);
  if (c.time >= 0) {
    src.s.t = std::move(cols.values[0]);
    table.time = to_seconds(src.s.t, src.s.line, c.time_unit, path);
    table.time.column = c.time;
    table.time.named = !shape.names.empty();
    table.time.name = column_name(shape, c.time);
  } else {
    if (o.frequency <= 0)
      throw FileError(path, 0, FileError::Kind::refused,
                      "o arquivo nao tem coluna de tempo: use --frequencia HZ");
    src.s.t.resize(src.s.line.size());
    // At 500 Hz the samples fall at 0, 0.002, 0.004 s; k counts the rows used, not the lines of
    // the file.
    for (std::size_t k = 0; k < src.s.t.size(); ++k)
      src.s.t[k] = static_cast<double>(k) / o.frequency;
  }
  src.s.F = std::move(cols.values[1]);
  ColumnRead& force = table.force;
  force.column = c.force;
  force.named = !shape.names.empty();
  force.name = column_name(shape, c.force);
  // The order decides which source wins: a calibration over counts_factor, counts_factor over the
  // column's own unit, and raw counts with neither are refused.
  if (!o.calibration.empty()) {
    force.unit = kReadings;  // converted by read_stand
  } else if (o.counts_factor) {
    force.factor = *o.counts_factor;
    force.unit = "contagens";
  } else if (c.force_raw) {
    throw FileError(path, shape.names_line, FileError::Kind::refused,
                    "a coluna do empuxo " + column_label(shape, c.force) +
                        " tem contagens brutas: use --fator N_POR_CONTAGEM");
  } else {
    const Unit& u = unit_of(Quantity::force, c.force_unit.empty() ? "N" : c.force_unit, path);
    force.unit = u.name;
    force.factor = u.factor;
  }
  if (o.calibration.empty()) to_si(src.s.F, src.s.line, force.factor, 0, force.unit.c_str(), path);
  if (c.pressure >= 0) {
    src.s.P = std::move(cols.values[2]);
    // Force falls back to N when no unit is named, but pressure has no default and stops the
    // import.
    if (c.pressure_unit.empty())
      throw FileError(path, shape.names_line, FileError::Kind::refused,
                      "a unidade da pressao nao consta do nome da coluna " +
                          column_label(shape, c.pressure) + ": use --unidade-pressao (" +
                          unit_names(Quantity::pressure) + ")");
    const Unit& u = unit_of(Quantity::pressure, c.pressure_unit, path);
    ColumnRead& pressure = table.pressure;
    pressure.column = c.pressure;
    pressure.named = !shape.names.empty();
    pressure.name = column_name(shape, c.pressure);
    // The relative part of the unit is kept in pressure.gauge, so the unit is reported as plain
    // psi. pa is added once even when both the column and the unit say relative.
    pressure.unit = u.gauge ? "psi" : u.name;
    pressure.factor = u.factor;
    pressure.gauge = c.pressure_gauge || u.gauge;
    to_si(src.s.P, src.s.line, u.factor, pressure.gauge ? kAmbient : 0.0, u.name, path);
    refuse_negative_pressure(src.s.P, src.s.line, u.factor, pressure.gauge, u.name, path);
    src.pressure = true;
  }
  // 64 samples with a time column count as knots, 65 do not; a table timed by --frequencia is
  // never a curve, whatever its length.
  src.curve = c.time >= 0 && src.s.t.size() <= kMostKnots;
  return src;
}

// The pressure of a second file, with its own time column, onto the record's times.
void add_pressure_file(const ImportOptions& o, StandSeries& record) {
  const std::string& path = o.pressure_file;
  const std::string bytes = read_file(path);
  const TableShape shape = find_shape(bytes, path);
  int time = -1, pressure = -1;
  std::string time_unit, pressure_unit = o.pressure_unit;
  bool gauge = o.gauge_pressure;
  for (int k = 0; k < static_cast<int>(shape.names.size()); ++k) {
    const ColumnName c = read_column_name(shape.names[static_cast<std::size_t>(k)]);
    // The first time column stays, whereas a later pressure column scoring above 1 replaces the
    // one held.
    if (c.role == Role::time && time < 0) time = k, time_unit = c.unit;
    if (c.role == Role::pressure && (pressure < 0 || c.score > 1)) {
      pressure = k;
      if (pressure_unit.empty()) pressure_unit = c.unit;
      gauge = gauge || c.gauge;
    }
  }
  // With two columns one role settles the other: pressure in 0 puts time in 1, and with neither
  // recognised time is 0 and pressure 1. Wider tables need both found by name.
  if (shape.fields == 2 && time < 0) time = pressure == 0 ? 1 : 0;
  if (shape.fields == 2 && pressure < 0) pressure = 1 - time;
  if (time < 0 || pressure < 0)
    throw FileError(path, shape.names_line, FileError::Kind::refused,
                    "as colunas de tempo e de pressao nao foram achadas; colunas: " +
                        listed_columns(shape.names));
  if (!o.time_unit.empty()) time_unit = o.time_unit;
  if (pressure_unit.empty())
    throw FileError(path, shape.names_line, FileError::Kind::refused,
                    "a unidade da pressao nao consta do arquivo: use --unidade-pressao (" +
                        unit_names(Quantity::pressure) + ")");
  const Unit& pu = unit_of(Quantity::pressure, pressure_unit, path);
  gauge = gauge || pu.gauge;
  const int wanted[3] = {time, pressure, -1};
  TableColumns cols = read_columns(bytes, shape, wanted, path);
  if (cols.line.size() < 2)
    throw FileError(path, 0, FileError::Kind::refused, "menos de duas amostras de pressao");
  // The returned ColumnRead is dropped; the call matters for converting cols.values[0] in place,
  // which pt below then refers to.
  to_seconds(cols.values[0], cols.line, time_unit, path);
  const std::vector<double>& pt = cols.values[0];
  // interpolate searches pt by bisection and needs it in ascending order; equal times pass, and a
  // step back is refused because this file is not sorted.
  for (std::size_t k = 1; k < pt.size(); ++k)
    if (pt[k] < pt[k - 1])
      throw FileError(path, cols.line[k], FileError::Kind::refused, "o tempo volta");
  std::vector<double> P = cols.values[1];
  to_si(P, cols.line, pu.factor, gauge ? kAmbient : 0.0, pu.name, path);
  refuse_negative_pressure(P, cols.line, pu.factor, gauge, pu.name, path);
  // Two loggers whose clocks do not meet: every sample of the thrust would get the first or the
  // last pressure.
  if (!record.t.empty() && (pt.back() < record.t.front() || pt.front() > record.t.back()))
    throw FileError(path, 0, FileError::Kind::refused,
                    "os tempos da pressao (de " + message_number(pt.front()) + " s a " +
                        message_number(pt.back()) + " s) nao se sobrepoem aos do empuxo (de " +
                        message_number(record.t.front()) + " s a " +
                        message_number(record.t.back()) + " s): os relogios sao outros?");
  // Any pressure from the record's own table is overwritten. A sample at 0.25 s between 100000 Pa
  // at 0 s and 300000 Pa at 1 s gets 150000 Pa; samples beyond either end get that end's pressure.
  record.P.resize(record.t.size());
  for (std::size_t k = 0; k < record.t.size(); ++k) record.P[k] = interpolate(pt, P, record.t[k]);
}

// The readings of the force turned into newtons by the calibration; a force that is no longer a
// finite number (a reading far outside, raised to the third power) is refused, naming its line.
void calibrate_force(const ImportOptions& o, StandFile& src) {
  CalibrationRead& c = src.calibration;
  if (src.form != StandRead::Form::table)
    throw FileError(
        o.calibration, 0, FileError::Kind::refused,
        "a calibracao converte a coluna de leituras de um texto delimitado; " +
            std::string(src.form == StandRead::Form::eng ? "a curva .eng" : "o registro .DAT") +
            " ja esta em N");
  std::vector<double>& F = src.s.F;
  // The whole column is tried before convert_readings runs, so a refusal quotes the untouched
  // reading.
  for (std::size_t k = 0; k < F.size(); ++k)
    if (!std::isfinite(calibrated_force(c.cal, F[k])))
      throw FileError(o.file, src.s.line[k], FileError::Kind::refused,
                      "a leitura " + message_number(F[k]) +
                          " nao da uma forca finita pela calibracao (--calibracao)");
  c.range = convert_readings(c.cal, F);
}

bool has_extension(const std::string& path, const char* ext) {
  const std::string e = path_name(fs_path(path).extension());
  return folded(e) == ext;
}

}  // namespace

namespace {

// The samples of the bytes by the file's form: .eng, .DAT, or delimited text.
StandFile read_form(const std::string& bytes, const ImportOptions& o) {
  const std::string& path = o.file;
  StandFile src;
  // A .dat name alone does not settle the form: when read_dat returns nothing, the file goes on to
  // be read as delimited text.
  if (has_extension(path, ".eng")) {
    EngCurve eng = read_eng(bytes, path);
    src.form = StandRead::Form::eng;
    src.curve = true;
    src.s = std::move(eng.knots);
    src.M = eng.M;
    src.title = eng.maker + " " + eng.name + " (curva .eng)";
    // Knots are counted in src.s because eng.knots has been moved from by now.
    src.eng = {eng.header_line, eng.comment_lines, eng.name, eng.maker, eng.M, src.s.t.size()};
  } else if (std::optional<DatRecord> dat;
             has_extension(path, ".dat") && (dat = read_dat(bytes, o.frequency))) {
    if (dat->rate <= 0)
      throw FileError(path, 0, FileError::Kind::refused,
                      "o cabecalho nao diz os pontos por segundo: use --frequencia HZ");
    src.form = StandRead::Form::dat;
    src.s = std::move(dat->samples);
    src.title = dat->name + " (registro .DAT)";
    src.dat = {dat->header_lines, dat->rate, o.frequency > 0};
  } else {
    src = read_table(bytes, o, path);
  }
  return src;
}

}  // namespace

StandFile read_stand_file(const std::string& bytes, const ImportOptions& o) {
  StandFile src;
  std::string digest;
  // The digest of the bytes is worked out beside their reading.
  run_in_parts(2, [&](std::size_t part) {
    // The two parts share only bytes, which both just read; one writes digest and the other src,
    // so no lock is needed.
    if (part == 0)
      digest = sha256_hex(bytes);
    else
      src = read_form(bytes, o);
  });
  // Set after both parts have ended, since read_form's result replaces the whole of src.
  src.size = bytes.size();
  src.origin = source_origin(o.file, bytes.size(), std::move(digest));
  return src;
}

StandRead read_stand(const ImportOptions& o, StandSeries& samples) {
  CalibrationRead calibration;
  if (!o.calibration.empty()) {
    calibration.given = true;
    calibration.bytes = read_file(o.calibration);
    calibration.cal = parse_calibration(calibration.bytes, o.calibration);
  }
  StandFile src = read_stand_file(read_file(o.file), o);
  // Attached after the reading, whose result is a new StandFile, and before calibrate_force, which
  // takes the calibration from src.
  src.calibration = std::move(calibration);
  if (src.calibration.given) calibrate_force(o, src);
  if (!o.pressure_file.empty()) {
    add_pressure_file(o, src.s);
    src.pressure = true;
  }
  // The samples leave first; the return then slices the StandFile down to its StandRead part, and
  // src.s is dropped.
  samples = std::move(src.s);
  return src;
}

}  // namespace korvel
