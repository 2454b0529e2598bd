/*
 * Formats the summary of one finished run as text, section by section, through Fortran-style
 * layouts. Each writer pairs a layout, built on its first use and then kept, with a list of values
 * that fill its edit descriptors from left to right, so a change to one needs the same change to
 * the other. Most figures are read from the run as earlier phases left them. The errors and
 * pressures of the expansion section and the embarked masses are instead computed into run.sum
 * between sections, just before they are printed.
 */
#include "reports/summary_report.h"

#include <cstdint>
#include <optional>

#include "analysis/classification.h"
#include "core/constants.h"
#include "core/paths.h"
#include "model/case_summary.h"
#include "reports/run_log.h"
#include "text/layout.h"

namespace korvel {

namespace {

void write_data(Output& out, const Run& run) {
  // clang-format off
  static const Layout data(
      "(/,/,' ---------- DADOS ----------',/,/,/,"
      "'   original = nome do arquivo de dados originais de eMuxo versus tempo = ',A,/,/,"
      "'   ti = tempo original inicial (s) = ',1PE15.7,/,/,"
      "'   tf = tempo original final (s)   = ',1PE15.7,/,/,"
      "'   Fcor = valor de corte do empuxo da curva de empuxo (N) = ',1PE15.6,/,/,"
      "'   M = massa de propelente (g) = ',1PE15.6,/,/,"
      "'   w = freq\xFC" "\xEA" "ncia da aquisi\xE7\xE3" "o de dados (Hz) = ',I6,/,/,"
      "'   dt = intervalo de tempo entre duas medidas (s) = ',1PE15.7,/,/,"
      "'   go = acelera\xE7\xE3" "o gravitacional ao n\xED" "vel do mar (m/s2) = ',1PE15.6,/,/,"
      "'   nmax = n\xFA" "mero m\xE1" "ximo de pontos para a curva de empuxo = ',I8,/,"
      "'   nc = n\xFA" "mero de pontos da curva processada = ',I6)");
  // clang-format on
  const Inputs& in = run.in;
  write_record(out, data,
               {trimmed(in.original), in.ti, in.tf, in.Fcor, in.M * 1000, in.w, run.rec.dt, kGo,
                in.nmax, run.rec.nc});
}

// The class and its designation number share the last line; a number that cannot be formed
// fills its five columns with asterisks, as a number too wide for them does.
void write_class_line(Output& out, const Run& run) {
  // clang-format off
  static const Layout with_number(
      "('   classe = classifica\xE7\xE3" "o do motor =   ',A,I5)");
  // A second layout is needed because the asterisks are text, which takes A5 where the number
  // takes I5; both fill five columns.
  static const Layout without_number(
      "('   classe = classifica\xE7\xE3" "o do motor =   ',A,A5)");
  // clang-format on
  const std::optional<int32_t> number = designation_number(run.ch.Fmed);
  if (number) {
    // I5 right-justifies the number, so class text F with 40 ends the line as "F   40".
    write_record(out, with_number, {trimmed(run.cls.classe), *number});
  } else {
    write_record(out, without_number, {trimmed(run.cls.classe), "*****"});
  }
}

// The literals are split after an escape such as \xE9 because a hex escape takes in every hex
// digit after it, and would swallow the d of "dio".
void write_main_results(Output& out, const Run& run) {
  // Ends with the empty line before the class line.
  // clang-format off
  static const Layout main_results(
      "(/,/,' ---------- RESULTADOS PRINCIPAIS ----------',/,/,/,"
      "'   It  = impulso total real (Ns) = ',1PE15.6,/,/,"
      "'   Fmed   = empuxo m\xE9" "dio (N) = ',1PE15.6,/,/,"
      "'   tq     = tempo de queima (s) = ',1PE15.7,/)");
  // clang-format on
  const Chamber& ch = run.ch;
  write_record(out, main_results, {run.imp.It, ch.Fmed, ch.tq});
  write_class_line(out, run);
}

void write_other_results(Output& out, const Run& run) {
  // clang-format off
  static const Layout other_results(
      "(/,/,' ---------- OUTROS RESULTADOS ----------',/,/,/,"
      "'   fm  = fluxo de massa m\xE9" "dio = M/tq (g/s) = ',1PE15.6,/,/,"
      "'   c   = velocidade de exaust\xE3" "o efetiva m\xE9" "dia (m/s) = ',1PE15.6,/,/,"
      "'   Is  = impulso espec\xED" "fico m\xE9" "dio (s) = ',1PE15.6)");
  // clang-format on
  const double c = run.ch.c;
  const double Is = c / kGo;  // mean specific impulse [s]
  // Kilograms over seconds, times 1000, gives g/s: 0.05 kg burnt in 2 s prints 25. tq must not be
  // zero.
  write_record(out, other_results, {1000 * run.in.M / run.ch.tq, c, Is});
}

// The row label starts in column 2 and the values after column 17, where the first heading ends.
// Each value then takes 3 blanks and 15 columns, the width of its heading, so headings and fields
// must change together.
void write_thrust_statistics(Output& out, const Run& run) {
  // clang-format off
  static const Layout statistics(
      "(/,/,1X,'--- vari\xE1" "vel ---',3X,'--- m\xE9" "dia -----',3X,'--- m\xE1" "ximo ----',"
      "3X,'--- m\xED" "nimo ----',3X,'-- max / med --',3X,'-- min / med --',/,/,"
      "T2,'F real [N] .....',T18,5(3X, 1PE15.6))");
  // clang-format on
  const double Fmed = run.ch.Fmed;
  const Window& win = run.win;
  // The last two columns are ratios to the mean: a mean of 40 N, maximum of 60 N and minimum of 10
  // N give 1.5 and 0.25.
  write_record(out, statistics, {Fmed, win.Fmax, win.Fmin, win.Fmax / Fmed, win.Fmin / Fmed});
}

// The title of the expansion case in the section heading; empty for no case.
const char* expansion_title(int32_t expansao) {
  switch (expansao) {
    // clang-format off
    case 0:
      return "AT\xC9" " A GARGANTA";
    case 1:
      return "\xD3" "TIMA";
    case 2:
      return "AT\xC9" " UM DI\xC2" "METRO FIXO";
    // clang-format on
    default:
      // Not reached from write_summary_report, which writes the section for cases 0, 1 and 2 only.
      return "";
  }
}

void write_expansion_section(Output& out, const Run& run) {
  // clang-format off
  static const Layout section(
      "(/,/,' ---------- RESULTADOS ADMITINDO EXPANS\xC3" "O ',A,' ----------',/,/,/,"
      "'   fm  = fluxo de massa m\xE9" "dio = M/tq (g/s) = ',1PE15.6,/,/,"
      "'   c   = velocidade de exaust\xE3" "o efetiva m\xE9" "dia (m/s) = ',1PE15.6,/,/,"
      "'   It  = impulso total (N.s) = ',1PE15.6,/,/,"
      "'   Efm = erro do fluxo de massa (%) = ',1PE15.6,/,/,"
      "'   Ec  = erro da velocidade de exaust\xE3" "o efetiva m\xE9" "dia (%) = ',1PE15.6,/,/,"
      "'   EIt = erro do impulso total (%) = ',1PE15.6,/,/,"
      "'   pmed = press\xE3" "o m\xE9" "dia (Bar) = ',1PE15.6,/,/,"
      "'   pmax = press\xE3" "o m\xE1" "xima (Bar) = ',1PE15.6)");
  // clang-format on
  const Chamber& ch = run.ch;
  const Summary& sum = run.sum;
  // Efm, Ec, pmed and pmax are valid only once summarize_case has run for this case. fm_num is
  // scaled by 1000 to match the g/s of its label.
  write_record(out, section,
               {expansion_title(run.in.expansao), 1000 * ch.fm_num, ch.c_num, ch.It_num, sum.Efm,
                sum.Ec, ch.EIt, sum.pmed, sum.pmax});
}

// The gas line comes first because its layout also draws the 75-dash rule that sets the block
// apart. The masses are printed unscaled, so the summary must already hold them in grams.
void write_embarked_masses(Output& out, const Summary& sum) {
  static const Layout gas("(//,75('-'),//,1PE15.6,A)");
  static const Layout mass("(1PE15.6,A)");
  write_record(out, gas, {sum.mg, " = Massa de gases embarcada estimada (g)"});
  write_record(out, mass, {sum.mc, " = Massa de condensado embarcada estimada (g)"});
  write_record(out, mass, {sum.mp, " = Massa de propelente embarcada estimada (g)"});
}

}  // namespace

// Takes the run by non-const reference because the summary is filled in along the way. The log
// line is written before the report is opened, so it is there even if opening fails.
void write_summary_report(Run& run, Output& log) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a escrita da sa\xED" "da A");
  // clang-format on
  Output out = Output::file(result_path(run.in, "_saida_A.txt"));
  write_file_header(out, run.in);
  write_data(out, run);
  write_main_results(out, run);
  write_other_results(out, run);
  write_thrust_statistics(out, run);
  const int32_t expansao = run.in.expansao;
  if (expansao == 0 || expansao == 1 || expansao == 2) {
    // Must come before the section is written, which prints what this call stores.
    summarize_case(run);
    write_expansion_section(out, run);
  }
  // Runs for every value of expansao, so the report ends with the masses even when the expansion
  // section is left out.
  embarked_masses(run);
  write_embarked_masses(out, run.sum);
  out.close();
}

}  // namespace korvel
