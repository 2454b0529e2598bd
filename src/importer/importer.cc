#include "importer/importer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/parallel_rows.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/read_file.h"
#include "importer/columns.h"
#include "importer/conditioning.h"
#include "importer/stand_formats.h"
#include "importer/stand_table.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr double kAmbient = 101325.0;   // pa written to the case file [Pa]
constexpr std::size_t kMostKnots = 64;  // a file of this few samples is a curve's knots

std::string num(double x, int digits = 6) { return plain_number(x, digits); }

const char* delimiter_name(char d) {
  switch (d) {
    case ',':
      return "v\xED"
             "rgula";
    case ';':
      return "ponto e v\xED"
             "rgula";
    case '\t':
      return "tabula\xE7\xE3"
             "o";
    case ' ':
      return "brancos";
    default:
      return "nenhum (uma coluna)";
  }
}

bool all_integers(const std::vector<double>& v) {
  for (double x : v)
    if (x != std::floor(x)) return false;
  return true;
}

double median_step(const std::vector<double>& t) {
  if (t.size() < 2) return 0;
  std::vector<double> steps;
  const std::size_t n = std::min<std::size_t>(t.size(), 10001);
  for (std::size_t k = 1; k < n; ++k) steps.push_back(t[k] - t[k - 1]);
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
  return steps[steps.size() / 2];
}

[[noreturn]] void unknown_unit(const std::string& path, const char* quantity,
                               const std::string& unit, const char* known) {
  throw FileError(path, 0, FileError::Kind::refused,
                  std::string("unidade de ") + quantity + " desconhecida " + quoted_text(unit) +
                      " (conhecidas: " + known + ")");
}

// Converts a time column to seconds; a column without a unit of integers a step of 1 or more
// apart is a millisecond clock.
void to_seconds(std::vector<double>& t, std::string unit, const std::string& path,
                const std::string& label, StandRead& src) {
  std::string how =
      "do nome da coluna ou da op\xE7\xE3"
      "o";
  if (unit.empty()) {
    unit = all_integers(t) && median_step(t) >= 1 ? "ms" : "s";
    how = "deduzida dos valores";
  }
  double factor = 1;
  if (!time_factor(unit, factor)) unknown_unit(path, "tempo", unit, "s, ms, us");
  for (double& x : t) x *= factor;
  src.notes.push_back(label + ": unidade " + unit_name(unit) + " (" + how + "), fator " +
                      num(factor, 9) + " s");
}

std::string column_label(const TableShape& shape, int k) {
  std::string label = "coluna " + std::to_string(k + 1);
  if (!shape.names.empty()) {
    label += ' ';
    label += quoted_text(shape.names[static_cast<std::size_t>(k)]);
  }
  return label;
}

void note_passed(const TableColumns& cols, const TableShape& shape, StandRead& src) {
  src.notes.push_back("delimitador = " + std::string(delimiter_name(shape.delimiter)) +
                      "; v\xED"
                      "rgula decimal = " +
                      (shape.decimal_comma ? "sim"
                                           : "n\xE3"
                                             "o"));
  src.notes.push_back(
      "linhas de cabe\xE7"
      "alho antes dos dados = " +
      std::to_string(shape.header_lines) +
      (shape.names_line > 0 ? "; nomes das colunas na linha " + std::to_string(shape.names_line)
                            : "; sem linha de nomes"));
  for (const TableShape::Header& h : shape.first_header)
    src.notes.push_back("  linha " + std::to_string(h.line) + ": " + quoted_text(h.text));
  src.notes.push_back("linhas de dados lidas = " + std::to_string(cols.rows_read) +
                      "; usadas = " + std::to_string(cols.line.size()));
  src.notes.push_back("linhas puladas: em branco = " + std::to_string(cols.blank) +
                      "; incompletas (campo vazio ou outro n\xFA"
                      "mero de campos) = " +
                      std::to_string(cols.incomplete) +
                      "; com nan = " + std::to_string(cols.not_a_number));
  for (const TableColumns::Passed& p : cols.first_passed)
    src.notes.push_back("  linha " + std::to_string(p.line) + ": " + quoted_text(p.text));
}

StandRead read_table(std::string_view bytes, const ImportOptions& o, const std::string& path) {
  StandRead src;
  src.kind = "texto delimitado";
  const TableShape shape = find_shape(bytes, path);
  const ColumnChoice c = choose_columns(shape, o, path);
  const int wanted[3] = {c.time, c.force, c.pressure};
  TableColumns cols = read_columns(bytes, shape, wanted, path);
  if (cols.line.empty())
    throw FileError(path, 0, FileError::Kind::refused,
                    "nenhuma linha completa de n\xFA"
                    "meros");
  note_passed(cols, shape, src);
  src.s.line = std::move(cols.line);
  if (c.time >= 0) {
    src.s.t = std::move(cols.values[0]);
    to_seconds(src.s.t, c.time_unit, path, "tempo = " + column_label(shape, c.time), src);
  } else {
    if (o.frequency <= 0)
      throw FileError(path, 0, FileError::Kind::refused,
                      "o arquivo nao tem coluna de tempo: use --frequencia HZ");
    src.s.t.resize(src.s.line.size());
    for (std::size_t k = 0; k < src.s.t.size(); ++k)
      src.s.t[k] = static_cast<double>(k) / o.frequency;
    src.notes.push_back("tempo: sem coluna, amostras a " + std::to_string(o.frequency) +
                        " Hz (--frequencia)");
  }
  src.s.F = std::move(cols.values[1]);
  double factor = 1;
  std::string unit = c.force_unit.empty() ? "N" : c.force_unit;
  if (o.counts_factor) {
    factor = *o.counts_factor;
    unit = "contagens";
  } else if (c.force_raw) {
    throw FileError(path, shape.names_line, FileError::Kind::refused,
                    "a coluna do empuxo " + column_label(shape, c.force) +
                        " tem contagens brutas: use --fator N_POR_CONTAGEM");
  } else if (!force_factor(unit, factor)) {
    unknown_unit(path, "empuxo", unit, "N, kN, kgf, gf, lbf, kg, g");
  }
  for (double& x : src.s.F) x *= factor;
  src.notes.push_back("empuxo = " + column_label(shape, c.force) + ": unidade " + unit_name(unit) +
                      ", fator " + num(factor, 14) + " N");
  if (c.pressure >= 0) {
    src.s.P = std::move(cols.values[2]);
    double pf = 1;
    if (c.pressure_unit.empty())
      throw FileError(path, shape.names_line, FileError::Kind::refused,
                      "a unidade da press\xE3"
                      "o nao consta do nome da coluna " +
                          column_label(shape, c.pressure) +
                          ": use --unidade-pressao (Pa, kPa, MPa, bar, psi, atm)");
    if (!pressure_factor(c.pressure_unit, pf))
      unknown_unit(path, "pressao", c.pressure_unit, "Pa, kPa, MPa, bar, mbar, psi, atm");
    const double add = c.pressure_gauge ? kAmbient : 0.0;
    for (double& x : src.s.P) x = x * pf + add;
    src.notes.push_back(
        "press\xE3"
        "o = " +
        column_label(shape, c.pressure) + ": unidade " + unit_name(c.pressure_unit) + ", fator " +
        num(pf, 14) + " Pa" +
        (c.pressure_gauge ? ", relativa: somada pa = 101325 Pa" : ", absoluta"));
    src.pressure = true;
  }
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
    if (c.role == Role::time && time < 0) time = k, time_unit = c.unit;
    if (c.role == Role::pressure && (pressure < 0 || c.score > 1)) {
      pressure = k;
      if (pressure_unit.empty()) pressure_unit = c.unit;
      gauge = gauge || c.gauge;
    }
  }
  if (shape.fields == 2 && time < 0) time = pressure == 0 ? 1 : 0;
  if (shape.fields == 2 && pressure < 0) pressure = 1 - time;
  if (time < 0 || pressure < 0)
    throw FileError(path, shape.names_line, FileError::Kind::refused,
                    "as colunas de tempo e de press\xE3"
                    "o nao foram achadas; colunas: " +
                        listed_columns(shape.names));
  if (!o.time_unit.empty()) time_unit = o.time_unit;
  if (pressure_unit.empty())
    throw FileError(path, shape.names_line, FileError::Kind::refused,
                    "a unidade da press\xE3"
                    "o nao consta do arquivo: use --unidade-pressao "
                    "(Pa, kPa, MPa, bar, psi, atm)");
  double pf = 1;
  if (!pressure_factor(pressure_unit, pf))
    unknown_unit(path, "pressao", pressure_unit, "Pa, kPa, MPa, bar, mbar, psi, atm");
  const int wanted[3] = {time, pressure, -1};
  TableColumns cols = read_columns(bytes, shape, wanted, path);
  if (cols.line.size() < 2)
    throw FileError(path, 0, FileError::Kind::refused,
                    "menos de duas amostras de press\xE3"
                    "o");
  StandRead scratch;
  to_seconds(cols.values[0], time_unit, path, "tempo", scratch);
  const std::vector<double>& pt = cols.values[0];
  for (std::size_t k = 1; k < pt.size(); ++k)
    if (pt[k] < pt[k - 1])
      throw FileError(path, cols.line[k], FileError::Kind::refused, "o tempo volta");
  std::vector<double> P = cols.values[1];
  for (double& x : P) x = x * pf + (gauge ? kAmbient : 0.0);
  record.P.resize(record.t.size());
  for (std::size_t k = 0; k < record.t.size(); ++k) record.P[k] = interpolate(pt, P, record.t[k]);
}

bool has_extension(const std::string& path, const char* ext) {
  const std::string e = path_name(fs_path(path).extension());
  return folded(e) == ext;
}

}  // namespace

StandRead read_stand_file(const std::string& bytes, const ImportOptions& o) {
  const std::string& path = o.file;
  if (has_extension(path, ".eng")) {
    EngCurve eng = read_eng(bytes, path);
    StandRead src;
    src.kind = "curva RASP .eng";
    src.curve = true;
    src.s = std::move(eng.knots);
    src.M = eng.M;
    src.title = eng.maker + " " + eng.name + " (curva .eng)";
    src.notes.push_back(
        "cabe\xE7"
        "alho na linha " +
        std::to_string(eng.header_line) + ": " + eng.name + ", massa de propelente " + num(eng.M) +
        " kg, fabricante " + eng.maker);
    src.notes.push_back(
        "linhas de coment\xE1"
        "rio ou em branco puladas = " +
        std::to_string(eng.comment_lines) +
        "; pontos da curva = " + std::to_string(src.s.t.size()));
    return src;
  }
  if (has_extension(path, ".dat")) {
    if (std::optional<DatRecord> dat = read_dat(bytes, o.frequency)) {
      if (dat->rate <= 0)
        throw FileError(path, 0, FileError::Kind::refused,
                        "o cabe\xE7"
                        "alho nao diz os pontos por segundo: use --frequencia HZ");
      StandRead src;
      src.kind =
          "registro .DAT de bancada de certifica\xE7\xE3"
          "o";
      src.s = std::move(dat->samples);
      src.title = dat->name + " (registro .DAT)";
      src.notes.push_back(
          "linhas de cabe\xE7"
          "alho = " +
          std::to_string(dat->header_lines) +
          "; uma for\xE7"
          "a em N por linha; " +
          std::to_string(dat->rate) + " pontos por segundo" +
          (o.frequency > 0 ? " (--frequencia)"
                           : " (do cabe\xE7"
                             "alho)"));
      return src;
    }
  }
  return read_table(bytes, o, path);
}

namespace {

// The text of a number that reads back to the same double.
void put_shortest(std::string& out, double x) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

// The record, its rows formatted on worker threads (the file takes its name when whole).
void write_record_file(const std::string& path, const FixedRate& r) {
  const bool pressure = !r.P.empty();
  Output out = Output::file(path);
  write_rows(out, 0, static_cast<int64_t>(r.F.size()) - 1, [&](Output& o, int64_t k) {
    std::string& line = o.pending();
    put_shortest(line, static_cast<double>(k) / r.w);
    line += ' ';
    put_shortest(line, r.F[static_cast<std::size_t>(k)]);
    if (pressure) {
      line += ' ';
      put_shortest(line, r.P[static_cast<std::size_t>(k)]);
    }
    o.end_record();
  });
  out.close();
}

std::string safe_name(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') c = '_';
  if (name.size() > 40) name.resize(40);
  if (name.empty() || name == "." || name == "..") name = "ensaio";
  return name;
}

std::string quoted_value(std::string_view text, std::size_t length) {
  std::string out = "'";
  for (char c : text.substr(0, length)) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// One line of an input file: the value, then blanks to column 22 and its comment.
std::string input_line(const std::string& value, const std::string& comment) {
  std::string line = value;
  line.resize(std::max<std::size_t>(line.size() + 2, 21), ' ');
  return line + comment + "\r\n";
}

struct Written {
  std::string path;
  std::string bytes;
};

// The file of whole records (the file takes its name when whole).
void write_whole(const Written& w) {
  Output out = Output::file(w.path);
  out.write_block(w.bytes);
  out.close();
}

bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(fs_path(path), ignored);
}

}  // namespace

std::string import_stand_file(const ImportOptions& o) {
  const std::string folder = o.folder.empty() ? "." : o.folder;
  const std::string stem = path_name(fs_path(o.file).stem());
  const std::string name = safe_name(o.caso.empty() ? stem : o.caso);
  const std::string entrada = folder + "/entrada/";
  const std::string record_path = entrada + name + ".txt";
  const std::string report_path = entrada + name + "_importacao.txt";
  const std::string case_path = entrada + name + "_caso.txt";
  const std::string param_path = entrada + "param.txt";
  const std::string general_path = entrada + "korvel_dados_geral.txt";
  for (const std::string& p : {record_path, report_path})
    if (exists(p) && !o.replace)
      throw FileError(p, 0, FileError::Kind::refused,
                      "o arquivo ja existe (--substituir o substitui)");
  const bool write_case =
      o.replace || !(exists(param_path) || exists(general_path) || exists(case_path));
  std::error_code same_error;
  if (exists(record_path) &&
      std::filesystem::equivalent(fs_path(o.file), fs_path(record_path), same_error))
    throw FileError(o.file, 0, FileError::Kind::refused,
                    "o registro importado teria o nome do arquivo de origem (use --caso)");

  const std::string bytes = read_file(o.file);
  StandRead src = read_stand_file(bytes, o);
  if (!o.pressure_file.empty()) {
    add_pressure_file(o, src.s);
    src.pressure = true;
  }
  FixedRate r = fix_rate(src.s, o.frequency, o.sort, src.curve, o.file);
  const bool tare_wanted = !o.keep_zero && !r.curve;
  Tare tare = tare_record(r.F, r.w, tare_wanted, o.drift);
  // The pressure's quiet baseline: near 0 or near 1 atm, or an offset tared to pa.
  double p_offset = 0;
  double p_base = NAN;
  if (!r.P.empty() && tare.baseline) {
    double sd;
    mean_and_sd(r.P, tare.begin, tare.end, p_base, sd);
    const double near = 0.2 * kAmbient;
    if (!(std::fabs(p_base) < near) && !(std::fabs(p_base - kAmbient) < near)) {
      p_offset = p_base - kAmbient;
      for (double& x : r.P) x -= p_offset;
    }
  }

  const auto nc = static_cast<long>(r.F.size());
  const double dt = 1.0 / r.w;
  const double ti = static_cast<double>(tare.i_rise) * dt;
  const double tf = static_cast<double>(tare.i_fall) * dt;
  const std::optional<double> M = o.M ? o.M : src.M;
  const std::string title = !o.titulo.empty() ? o.titulo
                            : !src.title.empty()
                                ? src.title
                                : "Ensaio importado de " + path_name(fs_path(o.file).filename());

  // The import report.
  std::vector<std::string> lines;
  lines.push_back(
      "korvel importar: relat\xF3"
      "rio da importa\xE7\xE3"
      "o");
  lines.push_back("");
  lines.push_back("arquivo de origem = " + o.file);
  lines.push_back("tamanho = " + std::to_string(bytes.size()) + " bytes; forma = " + src.kind);
  for (const std::string& n : src.notes) lines.push_back(n);
  if (!o.pressure_file.empty())
    lines.push_back(
        "press\xE3"
        "o do arquivo " +
        o.pressure_file + ", interpolada nos tempos do registro");
  lines.push_back("");
  lines.push_back("amostras lidas = " + std::to_string(src.s.t.size()) +
                  "; tempos repetidos (substitu\xED"
                  "dos pela m\xE9"
                  "dia) = " +
                  std::to_string(r.duplicates) +
                  (r.sorted > 0 ? "; reordenadas (--ordenar) = " + std::to_string(r.sorted) : ""));
  lines.push_back("tempo inicial do arquivo = " + num(r.t0, 15) + " s (passa a ser t = 0)");
  lines.push_back("passo mediano = " + num(r.median_step, 9) +
                  " s; frequ\xEA"
                  "ncia achada = " +
                  num(r.rate_found, 9) + " Hz; passos uniformes (1 %) = " +
                  (r.uniform ? "sim"
                             : "n\xE3"
                               "o"));
  lines.push_back("lacunas (passo maior que o dobro do mediano) = " + std::to_string(r.gaps) +
                  (r.gaps > 0 ? "; a maior = " + num(r.longest_gap) + " s" : ""));
  lines.push_back(
      "frequ\xEA"
      "ncia escrita = w = " +
      std::to_string(r.w) + " Hz; amostras " +
      (r.curve  ? "interpoladas da curva publicada, com margens de 0.5 s sem empuxo"
       : r.kept ? "mantidas como est\xE3"
                  "o"
                : "interpoladas linearmente na grade fixa") +
      "; pontos escritos = " + std::to_string(nc));
  lines.push_back("");
  if (r.curve) {
    lines.push_back("tara: nenhuma (curva publicada, zero fora da queima)");
  } else if (!tare.baseline) {
    lines.push_back(
        "tara: nenhuma; o registro come\xE7"
        "a j\xE1"
        " queimando (sem linha de base), "
        "o zero do arquivo foi mantido");
  } else {
    lines.push_back("linha de base = de t = " + num(static_cast<double>(tare.begin) * dt) +
                    " s a t = " + num(static_cast<double>(tare.end) * dt) + " s (" +
                    std::to_string(tare.end - tare.begin) +
                    " amostras), m\xE9"
                    "dia = " +
                    num(tare.offset, 9) + " N");
    lines.push_back(tare.applied ? "tara = " + num(tare.offset, 9) +
                                       " N subtra\xED"
                                       "dos"
                                 : "tara: n\xE3"
                                   "o aplicada (--sem-tara), o zero do arquivo foi mantido");
    if (tare.after)
      lines.push_back("trecho quieto depois da queima = de t = " +
                      num(static_cast<double>(tare.after_begin) * dt) +
                      " s a t = " + num(static_cast<double>(tare.after_end) * dt) +
                      " s, m\xE9"
                      "dia = " +
                      num(tare.after_mean, 9) + " N");
    else
      lines.push_back("trecho quieto depois da queima: nenhum");
    lines.push_back(tare.drift_removed ? "deriva removida = " + num(tare.drift, 9) + " N/s"
                    : o.drift          ? "deriva: n\xE3"
                                         "o removida (sem trecho quieto depois da queima)"
                                       : "deriva: n\xE3"
                                         "o removida (--deriva a remove)");
    lines.push_back(
        "ru\xED"
        "do da linha de base: desvio padr\xE3"
        "o = " +
        num(tare.sd) + " N; pico a pico = " + num(tare.pp) + " N");
  }
  if (!std::isnan(p_base))
    lines.push_back(
        "press\xE3"
        "o na linha de base = " +
        num(p_base) + " Pa" +
        (p_offset != 0 ? "; desvio de " + num(p_offset) +
                             " Pa subtra\xED"
                             "do (a linha de base passa a pa = 101325 Pa)"
                       : ""));
  lines.push_back(
      "empuxo m\xE1"
      "ximo = " +
      num(tare.peak) +
      " N; acima de 5 % do m\xE1"
      "ximo de t = " +
      num(ti) + " s a t = " + num(tf) + " s");
  lines.push_back(tare.clip_run >= 3 ? "valor repetido no topo (satura\xE7\xE3"
                                       "o?) = " +
                                           std::to_string(tare.clip_run) + " amostras de " +
                                           num(tare.clip_value) + " N"
                                     : "valor repetido no topo: nenhum");
  lines.push_back("Fzero sugerido = " + num(tare.Fzero) + " N (" +
                  (tare.baseline && tare.sd > 0 ? "4 desvios padr\xE3"
                                                  "o do ru\xED"
                                                  "do"
                                                : "0.5 % do empuxo m\xE1"
                                                  "ximo, sem ru\xED"
                                                  "do medido") +
                  ")");
  lines.push_back("");
  lines.push_back("registro = entrada/" + name + ".txt (t F" + (r.P.empty() ? "" : " P") +
                  " por linha; s, N" + (r.P.empty() ? "" : ", Pa absoluta") + ")");
  std::string report;
  for (const std::string& l : lines) report += l + "\r\n";

  std::vector<Written> files;
  files.push_back({report_path, report});
  std::vector<std::string> to_fill;
  if (write_case) {
    files.push_back(
        {param_path,
         input_line("1.0E-6", "tol   - tolerancia relativa da iteracao da pressao") +
             input_line("1.0", "relax - fator de relaxacao do passo secante") +
             input_line("100", "itmax - numero maximo de tentativas por ponto") +
             input_line("1000.0", "dP0   - incremento de pressao da primeira tentativa (Pa)")});
    files.push_back(
        {general_path,
         input_line(quoted_value(name + "_caso.txt", 90), "arquivo do caso") +
             input_line("1", "automatico - 1: definicao automatica da curva de empuxo") +
             input_line("0.01", "tolIt - variacao relativa do impulso total para parar") +
             input_line("0.1", "tqmin - tempo de queima minimo (s)") +
             input_line(
                 num(tare.Fzero, 6),
                 "Fzero - forca abaixo da qual o empuxo vale zero (N), sugerida pelo ruido")});
    std::string M_text = "PREENCHA_M_kg", Dg_text = "PREENCHA_Dg_m";
    if (M)
      M_text = num(*M, 15);
    else
      to_fill.push_back("M (linha 5 de " + case_path + ")");
    if (o.Dg)
      Dg_text = num(*o.Dg, 15);
    else
      to_fill.push_back("Dg (linha 11 de " + case_path + ")");
    const int32_t expansao = o.expansao ? *o.expansao : o.De ? 2 : 1;
    std::string c;
    c += input_line(quoted_value(name + ".txt", 50), "original - registro da celula de carga");
    c += input_line(num(ti, 9), "ti - inicio da queima (s), semente da definicao automatica");
    c += input_line(num(tf, 9), "tf - fim da queima (s), semente da definicao automatica");
    c += input_line("0.0", "Fcor - corte do empuxo (N), substituido pela definicao automatica");
    c += input_line(M_text, M ? "M - massa de propelente (kg)"
                              : "M - massa de propelente (kg): preencha com o valor medido");
    c += input_line(std::to_string(r.w), "w - frequencia de aquisicao (Hz)");
    c += input_line(std::to_string(nc + 1), "nmax - numero maximo de linhas do registro");
    c += input_line("0", "torig - 1: tempo da tabela na escala do registro");
    c += input_line("0", "graficos - 1: gerar os graficos com o gnuplot");
    c += input_line("0", "reservado");
    c += input_line(Dg_text, o.Dg ? "Dg - diametro da garganta (m)"
                                  : "Dg - diametro da garganta (m): preencha com o valor medido");
    c += input_line("101325.0", "pa - pressao ambiente (Pa)");
    c += input_line(std::to_string(expansao), "expansao - 0 garganta, 1 otima, 2 diametro fixo De");
    c += input_line(num(o.De.value_or(0.0), 15), "De - diametro de saida da tubeira (m)");
    c += input_line(std::to_string(o.propellant.value_or(0)),
                    "propellant - conjunto de coeficientes 0 a 3");
    c += input_line(quoted_value(name, 90), "caso - nome do caso (nomeia os arquivos de saida)");
    c += input_line(quoted_value(title, 90), "titulo");
    files.push_back({case_path, c});
  }

  std::error_code ignored;
  for (const char* sub : {"/entrada", "/resultados", "/gnu"}) {
    std::filesystem::create_directories(fs_path(folder + sub), ignored);
  }
  write_record_file(record_path, r);
  for (const Written& w : files) write_whole(w);

  std::string summary = "korvel importar: " + o.file + " -> " + record_path + "\n";
  summary += "  " + std::to_string(nc) + " amostras a " + std::to_string(r.w) + " Hz (" +
             (r.curve  ? "curva reamostrada"
              : r.kept ? "mantidas"
                       : "interpoladas") +
             "), empuxo maximo " + num(tare.peak) + " N\n";
  summary += "  tara " + (tare.applied ? num(tare.offset) + " N" : std::string("nenhuma")) +
             "; ruido " + num(tare.sd) + " N (desvio padrao); Fzero sugerido " + num(tare.Fzero) +
             " N\n";
  summary += "  relatorio da importacao: " + report_path + "\n";
  if (write_case)
    summary += "  caso: " + case_path + " (com param.txt e korvel_dados_geral.txt)\n";
  else
    summary += "  arquivos do caso ja existentes mantidos (--substituir os reescreve)\n";
  for (const std::string& f : to_fill) summary += "  falta preencher: " + f + "\n";
  return summary;
}

}  // namespace korvel
