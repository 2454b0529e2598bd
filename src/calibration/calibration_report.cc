/*
 * Turns a finished calibration fit into the text of its report. calibration_report opens an Output
 * that collects in memory and passes it to four writers in turn, so the order of those calls is
 * the order of the sections. Each writer keeps its wording and columns in static Layout objects,
 * built on first use, and hands write_record a list of values that must agree with the layout's
 * fields in number and order. The figures come ready from the points and the fit.
 */
#include "calibration/calibration_report.h"

#include <cmath>

#include "core/output.h"
#include "text/csv.h"
#include "text/layout.h"
#include "text/number_format.h"

namespace korvel {

namespace {

void write_header(Output& out, const std::string& points_file, const std::string& cal_file) {
  // clang-format off
  static const Layout header(
      "('#',/,'#  Calibra\xE7\xE3" "o da c\xE9" "lula de carga do programa KORVEL, vers\xE3" "o ',A,/,"
      "'#',/,'#  Pontos  = ',A,/,'#',/,'#  Arquivo = ',A,/,'#')");
  // clang-format on
  write_record(
      out, header,
      {KORVEL_VERSION, windows1252_from_utf8(points_file), windows1252_from_utf8(cal_file)});
}

void write_degrees(Output& out, const CalibrationPoints& p, const CalibrationFit& fit) {
  // clang-format off
  static const Layout opening(
      "(/,/,' ---------- AJUSTE DOS POLIN\xD4" "MIOS ----------',/,/,/,"
      "'   pontos = ',A,'; leituras de',1PE14.6,' a',1PE14.6,/,"
      "'   cargas de',1PE14.6,' a',1PE14.6,' N (',A,' no arquivo de pontos)',/,/,"
      "'   grau  desvio residual (N)  graus de liberdade  p do teste F contra graus maiores')");
  // The widths 7 + 21 + 20 + 35 give 83 columns, the length of the heading above, so each number
  // ends under the last letter of its title.
  static const Layout row("(I7,1PE21.6,I20,F35.3)");
  static const Layout last_row("(I7,1PE21.6,I20,T84,'-')");
  static const Layout rule(
      "(/,'   grau escolhido = ',I1,': o menor grau que nenhum grau maior melhora a 5 % "
      "(teste F)')");
  static const Layout asked("(/,'   grau = ',I1,', pedido por --grau')");
  // clang-format on
  const Calibration& c = fit.cal;
  write_record(out, opening,
               {std::to_string(c.pontos), c.leitura_minima, c.leitura_maxima, c.carga_minima,
                c.carga_maxima, p.load_unit});
  for (const DegreeFit& d : fit.degrees) {
    // The highest degree has no higher one to be tested against, so it gets a dash. The comparison
    // is of addresses and works only while d is a reference into fit.degrees; a copy would never
    // match.
    if (&d == &fit.degrees.back())
      write_record(out, last_row, {d.grau, d.desvio, d.dof});
    else
      write_record(out, row, {d.grau, d.desvio, d.dof, d.p_higher});
  }
  write_record(out, fit.chosen ? rule : asked, {c.grau});
}

void write_polynomial(Output& out, const CalibrationPoints& p, const CalibrationFit& fit) {
  // clang-format off
  static const Layout opening(
      "(/,/,' ---------- CALIBRA\xC7\xC3" "O ----------',/,/,/,"
      "'   F = soma de ci x^i (N, x a leitura)',/)");
  static const Layout coefficient("('   c',I1,' = ',1PE16.8)");
  // The 2.4 is only wording: limite_inferior arrives ready from the fit, so a new factor there
  // needs a new text here.
  static const Layout limits(
      "(/,'   desvio_residual = desvio residual do ajuste (N) = ',1PE15.6,/,/,"
      "'   limite_inferior = 2.4 desvios residuais, a menor for\xE7" "a calibrada (N) = ',"
      "1PE15.6)");
  static const Layout hysteresis(
      "(/,'   histerese = maior diferen\xE7" "a entre descarga e carga numa mesma carga (N) = ',"
      "1PE15.6,A)");
  static const Layout no_hysteresis(
      "(/,'   histerese: nenhuma carga lida na subida e na descida')");
  static const Layout large_residual(
      "(/,'   AVISO: o maior res\xED" "duo, na linha ',A,', \xE9" " de ',1PE12.4,' N, ',A,"
      "' % da faixa das cargas: confira as leituras e as cargas')");
  // clang-format on
  const Calibration& c = fit.cal;
  write_record(out, opening, {});
  for (std::size_t i = 0; i < c.c.size(); ++i)
    write_record(out, coefficient, {static_cast<int32_t>(i), c.c[i]});
  write_record(out, limits, {c.desvio_residual, c.limite_inferior});
  // worst_share is a fraction: 0.02 becomes 2 for the text in %. fit.worst indexes both the
  // residuals and the line numbers of the points.
  if (fit.worst_share > kWarnedResidualShare)
    write_record(out, large_residual,
                 {std::to_string(p.line[fit.worst]), fit.residual[fit.worst],
                  plain_number(100 * fit.worst_share, 3)});
  // The size of the difference, and which way it goes.
  if (c.histerese_medida)
    write_record(out, hysteresis,
                 {std::fabs(c.histerese), c.histerese < 0   ? " (descarga abaixo da carga)"
                                          : c.histerese > 0 ? " (descarga acima da carga)"
                                                            : ""});
  else if (!p.mark.empty())
    write_record(out, no_hysteresis, {});
}

void write_points(Output& out, const CalibrationPoints& p, const CalibrationFit& fit) {
  // clang-format off
  static const Layout heading(
      "(/,/,' ---------- PONTOS ----------',/,/,/,"
      "'   linha        leitura      carga (N)     ajuste (N)    res\xED" "duo (N)',A)");
  static const Layout row("(I8,4(1PE15.6),A)");
  // clang-format on
  const bool marked = !p.mark.empty();
  // An empty p.mark leaves the direction column out of heading and rows alike; otherwise it must
  // hold one entry per point. The heading and both words are 9 characters wide, blanks included,
  // so they line up.
  write_record(out, heading, {marked ? "  sentido" : ""});
  for (std::size_t k = 0; k < p.x.size(); ++k) {
    const char* mark = !marked ? "" : p.mark[k] > 0 ? "   subida" : "  descida";
    write_record(out, row, {p.line[k], p.x[k], p.y[k], fit.fitted[k], fit.residual[k], mark});
  }
}

}  // namespace

std::string calibration_report(const CalibrationPoints& points, const CalibrationFit& fit,
                               const std::string& points_file, const std::string& cal_file) {
  Output out = Output::memory();
  write_header(out, points_file, cal_file);
  write_degrees(out, points, fit);
  write_polynomial(out, points, fit);
  write_points(out, points, fit);
  return out.contents();
}

}  // namespace korvel
