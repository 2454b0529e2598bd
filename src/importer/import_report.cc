/*
 * Builds the import's report as one text, from results already computed: it converts units for
 * display and picks sentences, but changes no data. import_report passes a single Lines through
 * four steps, and the order of those calls is the order of the sections: what was read, the
 * sampling rate, the tare and burn, then the files written or kept. Each step picks sentences from
 * kSay by the flags in its inputs and fills them with numbers formatted by report_number. The
 * flags thus have to agree with the values beside them, since nothing is worked out again here.
 */
#include "importer/import_report.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/message_text.h"
#include "core/phrase.h"
#include "text/number_format.h"

namespace korvel {

namespace {

// Every line of the report, whole, "{}" where a value goes (Windows-1252).
// clang-format off
constexpr struct {
  // The literals are split after a hex escape because the escape takes in every hex digit that
  // follows: "\xE7" "a" written as one literal would be read as the single escape \xE7a, too large
  // for a char. Keep the split when editing. The values at each call follow the order of the {} in
  // the text, so moving a {} means moving its value too.
  const char* title = "korvel importar: relat\xF3" "rio da importa\xE7\xE3" "o";
  const char* source = "arquivo de origem = {}";
  const char* size = "tamanho = {} bytes; forma = {}";
  const char* form_table = "texto delimitado";
  const char* form_eng = "curva RASP .eng";
  const char* form_dat = "registro .DAT de bancada de certifica\xE7\xE3" "o";
  const char* delimiter = "delimitador = {}; v\xED" "rgula decimal = {}";
  const char* comma = "v\xED" "rgula";
  const char* semicolon = "ponto e v\xED" "rgula";
  const char* tab = "tabula\xE7\xE3" "o";
  const char* blanks = "brancos";
  const char* one_column = "nenhum (uma coluna)";
  const char* yes = "sim";
  const char* no = "n\xE3" "o";
  const char* header_with_names = "linhas de cabe\xE7" "alho antes dos dados = {}; nomes das colunas na linha {}";
  const char* header_without_names = "linhas de cabe\xE7" "alho antes dos dados = {}; sem linha de nomes";
  const char* quoted_line = "  linha {}: {}";
  const char* rows_read = "linhas de dados lidas = {}; usadas = {}";
  const char* rows_passed = "linhas puladas: em branco = {}; incompletas (campo vazio ou outro n\xFA" "mero de campos) = {}; com nan = {}";
  const char* column = "coluna {}";
  const char* named_column = "coluna {} {}";
  const char* time_column = "tempo = {}: unidade {} (do nome da coluna ou da op\xE7\xE3" "o), fator {} s";
  const char* time_column_deduced = "tempo = {}: unidade {} (deduzida dos valores), fator {} s";
  const char* time_from_rate = "tempo: sem coluna, amostras a {} Hz (--frequencia)";
  const char* force_column = "empuxo = {}: unidade {}, fator {} N";
  const char* force_calibrated = "empuxo = {}: leituras convertidas em N pela calibra\xE7\xE3" "o {} (grau {}, {} pontos, leituras de {} a {})";
  const char* calibration_range = "leituras fora da faixa calibrada por mais de 10 % dela = {} ({} abaixo, {} acima); a mais distante = {}";
  const char* calibration_inside = "leituras fora da faixa calibrada por mais de 10 % dela: nenhuma";
  const char* pressure_column = "press\xE3" "o = {}: unidade {}, fator {} Pa, absoluta";
  const char* gauge_pressure_column = "press\xE3" "o = {}: unidade {}, fator {} Pa, relativa: somada pa = 101325 Pa";
  const char* eng_header = "cabe\xE7" "alho na linha {}: {}, massa de propelente {} kg, fabricante {}";
  const char* eng_lines = "linhas de coment\xE1" "rio ou em branco puladas = {}; pontos da curva = {}";
  const char* dat_header = "linhas de cabe\xE7" "alho = {}; uma for\xE7" "a em N por linha; {} pontos por segundo (do cabe\xE7" "alho)";
  const char* dat_header_given = "linhas de cabe\xE7" "alho = {}; uma for\xE7" "a em N por linha; {} pontos por segundo (--frequencia)";
  const char* pressure_file = "press\xE3" "o do arquivo {}, interpolada nos tempos do registro";
  const char* samples = "amostras lidas = {}; tempos repetidos (substitu\xED" "dos pela m\xE9" "dia) = {}";
  const char* samples_sorted = "amostras lidas = {}; tempos repetidos (substitu\xED" "dos pela m\xE9" "dia) = {}; reordenadas (--ordenar) = {}";
  const char* first_time = "tempo inicial do arquivo = {} s (passa a ser t = 0)";
  const char* steps = "passo mediano = {} s; frequ\xEA" "ncia achada = {} Hz; passos uniformes (1 %) = {}";
  const char* gaps = "lacunas (passo maior que o dobro do mediano) = {}";
  const char* gaps_longest = "lacunas (passo maior que o dobro do mediano) = {}; a maior = {} s";
  const char* written = "frequ\xEA" "ncia escrita = w = {} Hz; amostras {}; pontos escritos = {}";
  const char* written_curve = "interpoladas da curva publicada, com margens de 0.5 s sem empuxo";
  const char* written_kept = "mantidas como est\xE3" "o";
  const char* written_grid = "interpoladas linearmente na grade fixa";
  const char* no_tare_curve = "tara: nenhuma (curva publicada, zero fora da queima)";
  const char* burning_at_start = "tara: nenhuma; o registro come\xE7" "a j\xE1" " queimando (sem linha de base), o zero do arquivo foi mantido";
  const char* no_burn = "tara: nenhuma; o empuxo n\xE3" "o sobe claramente acima do n\xED" "vel do in\xED" "cio, o zero do arquivo foi mantido";
  const char* not_quiet = "tara: nenhuma; o in\xED" "cio do registro n\xE3" "o \xE9" " quieto (a reta ajustada a ele varia {} N), o zero do arquivo foi mantido";
  const char* start_level = "n\xED" "vel no in\xED" "cio do registro (mediana) = {} N";
  const char* stepped = "n\xED" "vel antes da linha de base = {} N (de t = 0 s a t = {} s); a tara \xE9" " o n\xED" "vel de logo antes da queima";
  const char* spikes = "amostras isoladas fora da linha de base (deixadas fora da tara e do ru\xED" "do) = {}";
  const char* spike = "  t = {} s: {} N";
  const char* baseline = "linha de base = de t = {} s a t = {} s ({} amostras), m\xE9" "dia = {} N";
  const char* tared = "tara = {} N subtra\xED" "dos";
  const char* not_tared = "tara: n\xE3" "o aplicada (--sem-tara), o zero do arquivo foi mantido";
  const char* after = "trecho quieto depois da queima = de t = {} s a t = {} s, m\xE9" "dia = {} N";
  const char* no_after = "trecho quieto depois da queima: nenhum";
  const char* drift = "deriva removida = {} N/s";
  const char* drift_without_after = "deriva: n\xE3" "o removida (sem trecho quieto depois da queima)";
  const char* drift_not_asked = "deriva: n\xE3" "o removida (--deriva a remove)";
  const char* noise = "ru\xED" "do da linha de base: desvio padr\xE3" "o = {} N; pico a pico = {} N";
  const char* pressure_rest_zeroed = "press\xE3" "o em repouso (primeira amostra, antes do empuxo) = {} Pa; desvio de {} Pa subtra\xED" "do (--pressao-relativa: a leitura em repouso \xE9" " o zero, somada pa = 101325 Pa)";
  const char* pressure_rest_odd = "AVISO: a press\xE3" "o l\xEA" " {} Pa em repouso (primeira amostra, antes do empuxo): nem 0 nem a ambiente; um transdutor com desvio ou uma press\xE3" "o relativa? --pressao-relativa faz dessa leitura o zero e soma pa = 101325 Pa";
  const char* pressure_rest = "press\xE3" "o em repouso (primeira amostra, antes do empuxo) = {} Pa";
  const char* pressure_baseline = "press\xE3" "o na linha de base = {} Pa";
  const char* pressure_shifted = "press\xE3" "o na linha de base = {} Pa; desvio de {} Pa subtra\xED" "do (a linha de base passa a pa = 101325 Pa)";
  const char* negative_burn = "o empuxo fica negativo durante a queima (m\xED" "nimo = {} N): a c\xE9" "lula de carga est\xE1" " ligada ao contr\xE1" "rio? --inverter troca o sinal";
  const char* inverted = "sinal do empuxo trocado (--inverter)";
  const char* peak = "empuxo m\xE1" "ximo = {} N; acima de 5 % do m\xE1" "ximo de t = {} s a t = {} s";
  const char* clipped = "valor repetido no topo (satura\xE7\xE3" "o?) = {} amostras de {} N";
  const char* not_clipped = "valor repetido no topo: nenhum";
  const char* Fzero_noise = "Fzero sugerido = {} N (4 desvios padr\xE3" "o do ru\xED" "do)";
  const char* Fzero_peak = "Fzero sugerido = {} N (0.5 % do empuxo m\xE1" "ximo, sem ru\xED" "do medido)";
  const char* origin = "origem = entrada/korvel_origem.txt: SHA-256 {}";
  const char* budget = "incerteza = entrada/korvel_incerteza.txt: ru\xED" "do = {}; rho = {}; tara = {} N; u_tara = {}; resolu\xE7\xE3" "o = {}";
  const char* budget_options = "incerteza: rel\xF3" "gio = {}; massa = {}; escala = {}";
  const char* budget_calibrated = "incerteza: rel\xF3" "gio = {}; massa = {}; calibra\xE7\xE3" "o = entrada/{}";
  const char* not_known = "n\xE3" "o informada";
  const char* budget_curve = "incerteza: curva publicada, sem linha de base nem leituras: ru\xED" "do, rho, u_tara e resolu\xE7\xE3" "o n\xE3" "o informados";
  const char* budget_no_baseline = "incerteza: sem linha de base nem trecho quieto depois da queima: ru\xED" "do, rho e u_tara n\xE3" "o informados (o registro n\xE3" "o os d\xE1" ")";
  const char* budget_after = "incerteza: sem linha de base, ru\xED" "do, rho e u_tara do trecho quieto depois da queima, de t = {} s a t = {} s ({} amostras), m\xE9" "dia = {} N (o zero do arquivo foi mantido: u_tara inclui essa m\xE9" "dia)";
  const char* no_scale = "incerteza da escala: n\xE3" "o informada; --incerteza-carga PCT ou --calibracao ARQ.cal a d\xE1" "; sem ela as figuras de for\xE7" "a n\xE3" "o t\xEA" "m U completa";
  const char* no_clock = "incerteza do rel\xF3" "gio: n\xE3" "o informada; o or\xE7" "amento sup\xF5" "e 100 ppm, a de um rel\xF3" "gio de quartzo (--incerteza-relogio PPM a d\xE1" ")";
  const char* no_mass = "incerteza da massa: n\xE3" "o informada; --incerteza-massa G a d\xE1" "; sem ela Is n\xE3" "o tem U completa";
  const char* clock = "amostragem da origem: taxa mediana = {} Hz; taxa mais baixa (1/maior intervalo fora das lacunas) = {} Hz; desvio padr\xE3" "o da taxa = {} Hz";
  // A gap here is an interval over 3 medians, while the gaps text above speaks of steps over twice
  // the median. The two counts can differ in one report: a step of 2.5 medians is a gap there and
  // not here.
  const char* clock_gaps = "lacunas da origem (intervalo maior que 3 intervalos medianos) = {}; a maior = {} s";
  const char* clock_no_gaps = "lacunas da origem (intervalo maior que 3 intervalos medianos) = 0";
  const char* kept = "{}: o arquivo j\xE1" " existia e foi mantido (--substituir o reescreve)";
  const char* grain = "gr\xE3" "o = entrada/korvel_grao.txt: N = {}; D = {} m; d0 = {} m; L0 = {} m; rho = {} kg/m3; E = {}";
  const char* grain_segments = "gr\xE3" "o = entrada/korvel_grao.txt: N = {} segmentos, da cabe\xE7" "a ao bocal; rho = {} kg/m3";
  const char* segment = "  segmento {}: D = {} m; d0 = {} m; L0 = {} m; E = {}";
  const char* grain_mass = "massa de propelente da geometria do gr\xE3" "o = {} g";
  const char* mass_from_grain = "massa de propelente M = {} g (a da geometria do gr\xE3" "o)";
  const char* mass_given = "massa de propelente M = {} g (--massa)";
  const char* record = "registro = entrada/{}.txt (t F por linha; s, N)";
  const char* record_pressure = "registro = entrada/{}.txt (t F P por linha; s, N, Pa absoluta)";
} kSay;
// clang-format on

constexpr std::size_t kSpikesShown = 5;  // spikes of the baseline told one by one

// Six digits suit measured values. Callers ask for more where rounding would lose something, as in
// unit factors, offsets and the file's first time.
std::string num(double x, int digits = 6) { return report_number(x, digits); }
// There is no overload for int: an int32_t would convert equally well to either type and the call
// would be ambiguous, which is why callers cast such values to long.
std::string count(std::size_t n) { return std::to_string(n); }
std::string count(long n) { return std::to_string(n); }
const char* yes_no(bool b) { return b ? kSay.yes : kSay.no; }

// Whatever is not one of the four known delimiters is reported as a file of one column, so a new
// delimiter needs its own case here or the report will be wrong about the layout.
const char* delimiter_name(char d) {
  switch (d) {
    case ',':
      return kSay.comma;
    case ';':
      return kSay.semicolon;
    case '\t':
      return kSay.tab;
    case ' ':
      return kSay.blanks;
    default:
      return kSay.one_column;
  }
}

// Columns are counted from 0 inside and from 1 in the report, the same numbering the column
// options take: column 0 is told as "coluna 1". The name comes from the file, so it goes through
// quote.
std::string column_label(const ColumnRead& c) {
  const std::string number = count(static_cast<long>(c.column + 1));
  return c.named ? say(kSay.named_column, {number, quote(c.name, Shown::report)})
                 : say(kSay.column, {number});
}

// Collects the report with a CR LF after each line, so callers pass lines without an ending.
// text() can be called only on an rvalue, because it moves the string out and leaves the object
// with nothing to rely on.
class Lines {
 public:
  void add(std::string line) { text_ += line + "\r\n"; }
  std::string text() && { return std::move(text_); }

 private:
  std::string text_;
};

// Tells how a delimited text was understood, so that a wrong guess about delimiter, header or
// units can be seen. Only this form has columns; reading_lines calls it for Form::table alone.
void table_lines(const StandRead& read, const ImportOptions& o, Lines& out) {
  const TableRead& t = read.table;
  const TableShape& shape = t.shape;
  out.add(say(kSay.delimiter, {delimiter_name(shape.delimiter), yes_no(shape.decimal_comma)}));
  // Lines of the file count from 1, so a names_line of 0 means that no line of names was found.
  out.add(shape.names_line > 0
              ? say(kSay.header_with_names, {count(shape.header_lines), count(shape.names_line)})
              : say(kSay.header_without_names, {count(shape.header_lines)}));
  for (const TableShape::Header& h : shape.first_header)
    out.add(say(kSay.quoted_line, {count(h.line), quote(h.text, Shown::report)}));
  out.add(say(kSay.rows_read, {count(t.counts.rows_read), count(t.rows_used)}));
  out.add(say(kSay.rows_passed,
              {count(t.counts.blank), count(t.counts.incomplete), count(t.counts.not_a_number)}));
  for (const RowCounts::Passed& p : t.counts.first_passed)
    out.add(say(kSay.quoted_line, {count(p.line), quote(p.text, Shown::report)}));
  // A negative column means the file has no time column, and the times then come from the rate in
  // the options. The pressure column below uses the same mark for absence.
  if (t.time.column >= 0)
    out.add(say(t.time.unit_deduced ? kSay.time_column_deduced : kSay.time_column,
                {column_label(t.time), t.time.unit, num(t.time.factor, 9)}));
  else
    out.add(say(kSay.time_from_rate, {count(static_cast<long>(o.frequency))}));
  // A calibration already gives newtons, so its degree, number of points and range take the place
  // of the unit and factor that would otherwise be told for the force.
  if (read.calibration.given) {
    const Calibration& cal = read.calibration.cal;
    out.add(say(kSay.force_calibrated,
                {column_label(t.force), o.calibration, count(static_cast<long>(cal.grau)),
                 count(static_cast<long>(cal.pontos)), num(cal.leitura_minima, 9),
                 num(cal.leitura_maxima, 9)}));
    const CalibratedRange& r = read.calibration.range;
    // The farthest reading is told only when some reading is outside. With 2 below and 3 above,
    // the line gives 5, 2 and 3, then that reading.
    out.add(r.below + r.above > 0
                ? say(kSay.calibration_range, {count(r.below + r.above), count(r.below),
                                               count(r.above), num(r.farthest_reading, 9)})
                : kSay.calibration_inside);
  } else {
    // Fourteen digits keep a conversion factor whole: the pound-force is 4.4482216152605 N, which
    // has exactly fourteen.
    out.add(say(kSay.force_column, {column_label(t.force), t.force.unit, num(t.force.factor, 14)}));
  }
  if (t.pressure.column >= 0)
    out.add(say(t.pressure.gauge ? kSay.gauge_pressure_column : kSay.pressure_column,
                {column_label(t.pressure), t.pressure.unit, num(t.pressure.factor, 14)}));
}

void reading_lines(const ImportOptions& o, const StandRead& read, Lines& out) {
  out.add(kSay.title);
  out.add("");
  out.add(say(kSay.source, {o.file}));
  // Each form describes itself in its own terms, and there is no default: a new form needs a case
  // here, or the report will say nothing about the file's size and layout. The lines after the
  // switch hold for all forms.
  switch (read.form) {
    case StandRead::Form::table:
      out.add(say(kSay.size, {count(read.size), kSay.form_table}));
      table_lines(read, o, out);
      break;
    case StandRead::Form::eng:
      out.add(say(kSay.size, {count(read.size), kSay.form_eng}));
      out.add(say(kSay.eng_header,
                  {count(read.eng.header_line), read.eng.name, num(read.eng.M), read.eng.maker}));
      out.add(say(kSay.eng_lines, {count(read.eng.comment_lines), count(read.eng.knots)}));
      break;
    case StandRead::Form::dat:
      out.add(say(kSay.size, {count(read.size), kSay.form_dat}));
      out.add(say(read.dat.rate_given ? kSay.dat_header_given : kSay.dat_header,
                  {count(read.dat.header_lines), count(static_cast<long>(read.dat.rate))}));
      break;
  }
  if (!o.pressure_file.empty()) out.add(say(kSay.pressure_file, {o.pressure_file}));
  if (o.invert) out.add(kSay.inverted);
  out.add("");
}

void rate_lines(const Conditioned& c, Lines& out) {
  const FixedRate& r = c.r;
  out.add(r.sorted > 0
              ? say(kSay.samples_sorted, {count(c.samples), count(r.duplicates), count(r.sorted)})
              : say(kSay.samples, {count(c.samples), count(r.duplicates)}));
  // Time may start at a large clock value. For 1700000000.125 s, six digits would lose the
  // fraction and much of the whole part, while fifteen keep it.
  out.add(say(kSay.first_time, {num(r.t0, 15)}));
  out.add(say(kSay.steps, {num(r.median_step, 9), num(r.rate_found, 9), yes_no(r.uniform)}));
  out.add(r.gaps > 0 ? say(kSay.gaps_longest, {count(r.gaps), num(r.longest_gap)})
                     : say(kSay.gaps, {count(r.gaps)}));
  // The published curve is tested first, so a record with both curve and kept set is told as a
  // curve.
  const char* how = r.curve ? kSay.written_curve : r.kept ? kSay.written_kept : kSay.written_grid;
  out.add(say(kSay.written, {count(static_cast<long>(r.w)), how, count(r.F.size())}));
  out.add("");
}

// Explains where the zero of the force comes from, then the pressure at rest, the peak and the
// suggested threshold. The first part has three exclusive cases: a published curve, a record
// without a baseline, and one with a baseline. The tare, drift, noise and spike lines belong to
// the last case only.
void tare_lines(const ImportOptions& o, const Conditioned& c, Lines& out) {
  const Tare& tare = c.tare;
  // Sample numbers become seconds on the written grid, not on the file's own times: at w = 1000
  // Hz, sample 250 is t = 0.25 s. The rate must be above zero.
  const double dt = 1.0 / c.r.w;
  auto at = [dt](long k) { return num(static_cast<double>(k) * dt); };
  if (c.r.curve) {
    out.add(kSay.no_tare_curve);
  } else if (!tare.baseline) {
    // Any fault other than the two tested is told as a record that starts already burning, so a
    // new BaselineFault value needs its own branch.
    out.add(tare.fault == BaselineFault::no_burn     ? std::string(kSay.no_burn)
            : tare.fault == BaselineFault::not_quiet ? say(kSay.not_quiet, {num(tare.start_change)})
                                                     : std::string(kSay.burning_at_start));
    out.add(say(kSay.start_level, {num(tare.start_level)}));
  } else {
    out.add(say(kSay.baseline,
                {at(tare.begin), at(tare.end), count(tare.end - tare.begin), num(tare.offset, 9)}));
    if (tare.stepped) out.add(say(kSay.stepped, {num(tare.level_before), at(tare.begin)}));
    // The baseline's mean is printed above even when it was not subtracted, so applied is what
    // tells whether the written forces were shifted.
    out.add(tare.applied ? say(kSay.tared, {num(tare.offset, 9)}) : kSay.not_tared);
    out.add(tare.after ? say(kSay.after,
                             {at(tare.after_begin), at(tare.after_end), num(tare.after_mean, 9)})
                       : kSay.no_after);
    // Three outcomes: the drift was removed; it was asked for but not removed, which is put down
    // to the lack of a quiet stretch after the burn; or it was not asked for. The order matters,
    // since o.drift is true in the first case as well.
    out.add(tare.drift_removed ? say(kSay.drift, {num(tare.drift, 9)})
            : o.drift          ? kSay.drift_without_after
                               : kSay.drift_not_asked);
    out.add(say(kSay.noise, {num(tare.sd), num(tare.pp)}));
    if (!tare.spikes.empty()) {
      // The count covers all the spikes, though at most kSpikesShown are listed: with 8 spikes the
      // line says 8 and five follow. spikes holds sample numbers and spike_values the forces at
      // the same positions, so both need the same length.
      out.add(say(kSay.spikes, {count(tare.spikes.size())}));
      for (std::size_t k = 0; k < tare.spikes.size() && k < kSpikesShown; ++k)
        out.add(say(kSay.spike, {at(tare.spikes[k]), num(tare.spike_values[k])}));
    }
  }
  // This block and the next do not exclude each other: one tells the pressure over the baseline,
  // the other the first sample's pressure at rest. In both, a nonzero offset means that a
  // correction was subtracted.
  if (c.pressure.measured)
    out.add(c.pressure.offset != 0
                ? say(kSay.pressure_shifted, {num(c.pressure.level), num(c.pressure.offset)})
                : say(kSay.pressure_baseline, {num(c.pressure.level)}));
  // A corrected reading is told as corrected even if it was odd. The warning is left for an odd
  // reading that was kept as it is.
  if (c.rest.known)
    out.add(c.rest.offset != 0
                ? say(kSay.pressure_rest_zeroed, {num(c.rest.level), num(c.rest.offset)})
            : c.rest.odd ? say(kSay.pressure_rest_odd, {num(c.rest.level)})
                         : say(kSay.pressure_rest, {num(c.rest.level)}));
  if (tare.negative_burn) out.add(say(kSay.negative_burn, {num(tare.lowest)}));
  out.add(say(kSay.peak, {num(tare.peak), at(tare.i_rise), at(tare.i_fall)}));
  // Two equal samples at the top can be chance, so only a run of 3 or more is told as possible
  // saturation.
  out.add(tare.clip_run >= 3 ? say(kSay.clipped, {count(tare.clip_run), num(tare.clip_value)})
                             : kSay.not_clipped);
  // The sentence has to match the way Fzero was obtained. A baseline of identical samples has sd =
  // 0 and 4 times that would be no threshold, so it is told by the peak instead: 0.5 % of 200 N is
  // 1 N.
  out.add(
      say(tare.baseline && tare.sd > 0 ? kSay.Fzero_noise : kSay.Fzero_peak, {num(tare.Fzero)}));
  out.add("");
}

// Tells what was noted beside the record. Where a write flag is false, the existing file was kept,
// and the report says so instead of listing values that the file may not contain.
void note_lines(const ImportOptions& o, const ImportTargets& t, const Conditioned& c,
                const RecordNotes& notes, Lines& out) {
  out.add(t.write_origin ? say(kSay.origin, {notes.origin.sha256})
                         : say(kSay.kept, {"entrada/korvel_origem.txt"}));
  if (t.write_uncertainty) {
    const UncertaintyInputs& b = notes.budget;
    // A value with its unit, or what says it is not known.
    auto known = [](double x, const char* unit, int digits = 6) {
      return std::isnan(x) ? std::string(kSay.not_known) : num(x, digits) + unit;
    };
    out.add(say(kSay.budget, {known(b.ruido, " N"), known(b.rho, ""), num(b.tara, 9),
                              known(b.u_tara, " N"), known(b.resolucao, " N")}));
    // With a calibration file, the uncertainty of the scale comes from that file, so its name
    // stands where the percentage would be.
    out.add(b.arquivo_cal.empty()
                ? say(kSay.budget_options,
                      {known(b.relogio, " ppm"), known(b.u_massa, " g"), known(b.u_carga, " %")})
                : say(kSay.budget_calibrated,
                      {known(b.relogio, " ppm"), known(b.u_massa, " g"), b.arquivo_cal}));
    const double dt = 1.0 / c.r.w;
    // At most one of these lines appears, to explain where the noise figures come from. When the
    // noise was taken from the baseline, none does, because tare_lines has already described it.
    if (c.r.curve)
      out.add(kSay.budget_curve);
    else if (c.noise_after)
      out.add(say(kSay.budget_after, {num(static_cast<double>(c.quiet_begin) * dt),
                                      num(static_cast<double>(c.quiet_end - 1) * dt),
                                      count(c.quiet_end - c.quiet_begin), num(c.quiet_mean, 9)}));
    else if (!notes.baseline_noise)
      out.add(kSay.budget_no_baseline);
    // The missing scale is mentioned only without a calibration file, because with one u_carga is
    // not the source of that uncertainty.
    if (b.arquivo_cal.empty() && std::isnan(b.u_carga)) out.add(kSay.no_scale);
    if (std::isnan(b.relogio)) out.add(kSay.no_clock);
    if (std::isnan(b.u_massa)) out.add(kSay.no_mass);
    // With no intervals measured there are no rates to tell, so the whole block is skipped.
    if (c.clock.intervals > 0) {
      const SourceClock& k = c.clock;
      out.add(say(kSay.clock, {num(k.median_rate), num(k.lowest_rate), num(k.rate_sd)}));
      out.add(k.gaps > 0 ? say(kSay.clock_gaps, {count(k.gaps), num(k.longest_gap)})
                         : std::string(kSay.clock_no_gaps));
    }
    if (!notes.sampling_warning.empty()) out.add(notes.sampling_warning);
  } else {
    out.add(say(kSay.kept, {"entrada/korvel_incerteza.txt"}));
  }
  if (notes.grain) {
    const Grain& g = *notes.grain;
    // A segmented grain whose file was kept goes to the else branch too, which then prints only
    // that the file was kept.
    if (t.write_grain && !g.segments.empty()) {
      out.add(say(kSay.grain_segments, {count(static_cast<long>(g.N)), num(g.rho)}));
      for (std::size_t j = 0; j < g.segments.size(); ++j) {
        const Segment& s = g.segments[j];
        out.add(say(kSay.segment, {count(static_cast<long>(j + 1)), num(s.D), num(s.d0), num(s.L0),
                                   count(static_cast<long>(s.E))}));
      }
    } else {
      out.add(t.write_grain
                  ? say(kSay.grain, {count(static_cast<long>(g.N)), num(g.D), num(g.d0), num(g.L0),
                                     num(g.rho), count(static_cast<long>(g.E))})
                  : say(kSay.kept, {"entrada/korvel_grao.txt"}));
    }
    // Masses are held in kg and told in g: 0.0652 becomes 65.2. Both masses are printed even when
    // the grain file was kept, so they can be compared.
    out.add(say(kSay.grain_mass, {num(1000 * grain_mass(g))}));
    // notes.M is read without a test, so whoever fills the notes must set it whenever a grain is
    // set. o.M only decides whether the mass is told as given or as taken from the geometry.
    out.add(say(o.M ? kSay.mass_given : kSay.mass_from_grain, {num(1000 * *notes.M)}));
    if (!notes.mass_warning.empty()) out.add(notes.mass_warning);
  }
  out.add("");
}

}  // namespace

// Zero, infinities, NaN and sizes from 1e-6 up to but not including 1e15 go to plain_number; the
// rest is written by %g, usually with an exponent. So 0.25 stays plain, while 1e-7 becomes 1e-07.
std::string report_number(double x, int digits) {
  const double a = std::fabs(x);
  if (a == 0 || !std::isfinite(a) || (a >= 1e-6 && a < 1e15)) return plain_number(x, digits);
  // Fifteen digits, the most asked for in this code, need at most 22 characters with sign, point
  // and exponent. snprintf would cut a longer text rather than run past the buffer.
  char buffer[48];  // far from 1: 1.5e+308, not 309 digits
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, x);
  return buffer;
}

std::string import_report(const ImportOptions& options, const ImportTargets& targets,
                          const StandRead& read, const Conditioned& ready,
                          const RecordNotes& notes) {
  Lines out;
  reading_lines(options, read, out);
  rate_lines(ready, out);
  tare_lines(options, ready, out);
  note_lines(options, targets, ready, notes, out);
  // An empty P means that no pressure was written, so the record is described with two columns
  // instead of three.
  out.add(say(ready.r.P.empty() ? kSay.record : kSay.record_pressure, {targets.name}));
  // The move is required: text() accepts only an rvalue, and out is not used afterwards.
  return std::move(out).text();
}

}  // namespace korvel
