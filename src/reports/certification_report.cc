/*
 * Writes the certification report as a text file of titled sections, from figures already computed
 * in the Run. write_certification_report opens the file, writes the header and calls one writer
 * per section, and each writer pairs a fixed Layout with a list of values. The values fill the
 * fields strictly by position, so a field added to a layout needs its value at the same place in
 * the list. The sections on uncertainty, sea level and efficiency appear only when their part of
 * the Run is present. Little is calculated here beyond sample times, one percentage and a change
 * of unit.
 */
#include "reports/certification_report.h"

#include <cmath>
#include <span>

#include "analysis/certification.h"
#include "analysis/uncertainty.h"
#include "core/paths.h"
#include "reports/efficiency_report.h"
#include "reports/run_log.h"
#include "text/layout.h"

namespace korvel {

namespace {

// The accented letters are single Latin-1 bytes written as hex escapes. An escape swallows every
// hex digit that follows it, so the literal is broken after it: "\xE9" "dio" joined into one would
// read as \xE9d. Keep the breaks when editing any text of this file. Each layout is static, built
// at the first call and kept for later ones.
void write_times(Output& out, const Certification& c) {
  // clang-format off
  static const Layout times(
      "(/,/,' ---------- CERTIFICA\xC7\xC3" "O: QUEIMA ENTRE 5 % DO EMPUXO M\xC1" "XIMO "
      "----------',/,/,/,"
      "'   Fpico = empuxo m\xE1" "ximo (N) = ',1PE15.6,/,/,"
      "'   tpico = tempo original do empuxo m\xE1" "ximo (s) = ',1PE15.7,/,/,"
      "'   t5i   = tempo original em que o empuxo sobe acima de 5 % do m\xE1" "ximo (s) = ',"
      "1PE15.7,/,/,"
      "'   t5f   = tempo original em que o empuxo cai abaixo de 5 % do m\xE1" "ximo (s) = ',"
      "1PE15.7,/,/,"
      "'   tq5   = tempo de queima = t5f - t5i (s) = ',1PE15.7)");
  // clang-format on
  write_record(out, times, {c.Fpk, c.tpk, c.t_rise, c.t_fall, c.tb});
}

// Two windows meet in this section: tini, tfim and Itc belong to the whole curve, while It5 and
// Fmed5 belong to the part between t5i and t5f. Is is taken from the whole-curve impulse, as its
// label says.
void write_impulses(Output& out, const Run& run, const Certification& c) {
  // clang-format off
  static const Layout impulses(
      "(/,/,' ---------- IMPULSO E EMPUXO M\xC9" "DIO ----------',/,/,/,"
      "'   tini  = tempo original do in\xED" "cio da curva inteira (s) = ',1PE15.7,/,/,"
      "'   tfim  = tempo original do fim da curva inteira (s) = ',1PE15.7,/,/,"
      "'   Itc   = impulso total da curva inteira (Ns) = ',1PE15.6,/,/,"
      "'   It5   = impulso entre t5i e t5f (Ns) = ',1PE15.6,/,/,"
      "'   Fmed5 = empuxo m\xE9" "dio = It5/tq5 (N) = ',1PE15.6,/,/,"
      "'   Is    = impulso espec\xED" "fico = Itc/(M go) (s) = ',1PE15.6)");
  // clang-format on
  const double dt = run.rec.dt;
  // Sample numbers count from 1, so sample 1 lies at time 0, and with dt = 0.001 s an i_start of
  // 251 gives 0.25 s. Without a burn the sample numbers are not used and both times are passed as
  // NAN, which keeps the section and its lines in the report.
  const double t_start = c.burn ? static_cast<double>(c.i_start - 1) * dt : NAN;
  const double t_end = c.burn ? static_cast<double>(c.i_end - 1) * dt : NAN;
  write_record(out, impulses, {t_start, t_end, c.It_total, c.It_window, c.Favg, c.Is});
}

// The two designations are built by functions that take the whole Certification, not just the
// class letter. write_sea_level relies on the same full_designation with an altered copy, so both
// sections name the motor by one rule.
void write_class(Output& out, const Certification& c) {
  // clang-format off
  static const Layout classification(
      "(/,/,' ---------- CLASSIFICA\xC7\xC3" "O ----------',/,/,/,"
      "'   classe = classe do motor pelo impulso Itc =   ',A,/,/,"
      "'   Imin  = limite inferior da classe, exclu\xED" "do (Ns) = ',1PE15.6,/,/,"
      "'   Imax  = limite superior da classe, inclu\xED" "do (Ns) = ',1PE15.6,/,/,"
      "'   pos   = posi\xE7\xE3" "o na classe = (Itc - Imin)/(Imax - Imin) (%) = ',1PE15.6,/,/,"
      "'   designa\xE7\xE3" "o = ',A,/,/,"
      "'   designa\xE7\xE3" "o com o impulso total = ',A)");
  // clang-format on
  write_record(
      out, classification,
      {trimmed(c.classe), c.lower, c.upper, c.in_band, designation(c), full_designation(c)});
}

// With an uncertainty budget: how far the total impulse can be trusted, and whether its class is
// certain.
void write_class_certainty(Output& out, const Uncertainty& u) {
  // clang-format off
  static const Layout certainty(
      "(/,'   U     = incerteza expandida de Itc, k = ',I1,' (Ns) = ',1PE15.6,/,/,"
      "'   classe com a incerteza = classe de Itc - U a Itc + U =   ',A)");
  // Used when some source of uncertainty is missing: it names the missing sources where the other
  // layout prints k and a value for U.
  static const Layout partial(
      "(/,'   U     = incerteza expandida de Itc: incompleta, sem ',A,/,/,"
      "'   classe com a incerteza = ',A)");
  // clang-format on
  if (u.Itc.partial()) {
    // A class of "-" means that none can be stated without the full U. Any other text is printed
    // with the remark that the partial U already carries Itc across a class limit.
    write_record(out, partial,
                 {missing_sources(u.Itc), u.classe == "-" ? std::string("n\xE3"
                                                                        "o pode ser dada sem U")
                                                          : u.classe + " (Itc \xB1"
                                                                       " U parcial j\xE1"
                                                                       " atravessa um limite)"});
    return;
  }
  // I1 is an integer field one digit wide, hence the conversion of k to a whole number: a k of 2
  // prints as 2.
  write_record(out, certainty, {static_cast<int32_t>(u.k), u.Itc.U, u.classe});
}

// The mean thrust of the summary report comes from its own window; the difference shows how far
// the two rules part.
void write_comparison(Output& out, const Run& run, const Certification& c) {
  // clang-format off
  static const Layout comparison(
      "(/,/,' ---------- COMPARA\xC7\xC3" "O COM A SA\xCD" "DA A ----------',/,/,/,"
      "'   It    = impulso total da sa\xED" "da A (Ns) = ',1PE15.6,/,/,"
      "'   Fmed  = empuxo m\xE9" "dio da sa\xED" "da A (N) = ',1PE15.6,/,/,"
      "'   tq    = tempo de queima da sa\xED" "da A (s) = ',1PE15.7,/,/,"
      "'   dFmed = (Fmed - Fmed5)*100/Fmed5 (%) = ',1PE15.6)");
  // clang-format on
  const Chamber& ch = run.ch;
  // The difference is relative to the 5 % mean, not to the summary report's: Fmed = 102 N against
  // Favg = 100 N gives (102 - 100) * 100 / 100 = 2 %. A positive figure means that the summary
  // report's window gives the higher mean thrust. A NaN in either mean carries through to this
  // field.
  write_record(out, comparison, {run.imp.It, ch.Fmed, ch.tq, (ch.Fmed - c.Favg) * 100 / c.Favg});
}

// One warning line for each sample far above the rest of the curve: a reading fault that the
// figures above include.
void write_wild_samples(Output& out, const Run& run, const Certification& c) {
  // clang-format off
  static const Layout warning(
      "('   AVISO: a amostra em t =',1PE15.7,' s (F =',1PE15.6,' N) est\xE1" " muito acima do "
      "resto da curva (m\xE1" "ximo do resto =',1PE15.6,' N)')");
  // clang-format on
  if (!c.wild.empty()) write_record(out, Layout("(/)"), {});
  // The blank lines before the warnings are written once, and not at all when the list is empty.
  // The index w.i counts from 1 like the other sample numbers, so w.i = 1 is reported at t = 0.
  for (const Certification::Wild& w : c.wild) {
    write_record(out, warning, {static_cast<double>(w.i - 1) * run.rec.dt, w.F, w.rest_peak});
  }
}

// What certification stands report besides the 5 % figures: the action time between the 10 %
// points, the delay of an ejection charge that follows the burn, the noise before the curve.
void write_action_and_noise(Output& out, const Certification& c) {
  // clang-format off
  static const Layout action(
      "(/,/,' ---------- TEMPO DE A\xC7\xC3" "O, EJE\xC7\xC3" "O E RU\xCD" "DO ----------',/,/,/,"
      "'   t10i  = tempo original em que o empuxo sobe acima de 10 % do m\xE1" "ximo (s) = ',"
      "1PE15.7,/,/,"
      "'   t10f  = tempo original em que o empuxo cai abaixo de 10 % do m\xE1" "ximo (s) = ',"
      "1PE15.7,/,/,"
      "'   ta10  = tempo de a\xE7\xE3" "o = t10f - t10i (s) = ',1PE15.7)");
  // This layout and the two after it have no title, since they continue the section opened by the
  // action-time layout and must be written after it.
  static const Layout ejection(
      "(/,'   tej   = tempo original da carga de eje\xE7\xE3" "o, acima de 5 % do m\xE1" "ximo (s) = ',"
      "1PE15.7,/,/,"
      "'   tret  = retardo da eje\xE7\xE3" "o = tej - t5f (s) = ',1PE15.7)");
  static const Layout no_ejection(
      "(/,'   carga de eje\xE7\xE3" "o depois da queima: nenhuma')");
  static const Layout noise(
      "(/,'   sF0   = desvio padr\xE3" "o do empuxo antes de tini (N) = ',1PE15.6,/,/,"
      "'   ppF0  = pico a pico do empuxo antes de tini (N) = ',1PE15.6)");
  // clang-format on
  write_record(out, action, {c.t10_rise, c.t10_fall, c.ta10});
  // The ejection times are printed only when a charge was found; otherwise one sentence says there
  // was none, so that a reader can tell it from a section left out. The noise figures follow in
  // both cases.
  if (c.ejection)
    write_record(out, ejection, {c.t_ejection, c.delay});
  else
    write_record(out, no_ejection, {});
  write_record(out, noise, {c.noise_sd, c.noise_pp});
}

// With the site's pressure and the exit: the figures as the motor would give them at sea level,
// after the measured ones above, which stay as they were.
void write_sea_level(Output& out, const Run& run) {
  // The thrust correction dF is a constant force, by the printed formula: a site at 95 kPa with Ae
  // = 0.001 m2 gives (95000 - 101325) * 0.001 = -6.325 N, so a site below standard pressure lowers
  // the sea-level thrust.
  const SeaLevel& sea = run.sea;
  // clang-format off
  static const Layout figures(
      "(/,/,' ---------- AO NIVEL DO MAR (101,325 kPa) ----------',/,/,/,"
      "'   As figuras acima s\xE3" "o as medidas no local do ensaio; estas s\xE3" "o as do motor "
      "ao nivel do mar, F + (p_local - p0) Ae de t5i a t5f.',/,/,"
      "'   p_local = press\xE3" "o atmosf\xE9" "rica do local, ',A,' (kPa) = ',1PE15.6,/,/,"
      "'   Ae    = \xE1" "rea de sa\xED" "da da tubeira = pi De**2/4 (m2) = ',1PE15.6,/,/,"
      "'   dF    = (p_local - p0) Ae (N) = ',1PE15.6,/,/,"
      "'   Itc   = impulso total ao nivel do mar = Itc + dF tq5 (Ns) = ',1PE15.6,/,/,"
      "'   It5   = impulso entre t5i e t5f ao nivel do mar (Ns) = ',1PE15.6,/,/,"
      "'   Fmed5 = empuxo m\xE9" "dio ao nivel do mar (N) = ',1PE15.6,/,/,"
      "'   Fpico = empuxo m\xE1" "ximo ao nivel do mar (N) = ',1PE15.6,/,/,"
      "'   Is    = impulso espec\xED" "fico ao nivel do mar (s) = ',1PE15.6,/,/,"
      "'   classe = classe do motor ao nivel do mar =   ',A,/,/,"
      "'   designa\xE7\xE3" "o ao nivel do mar = ',A)");
  // clang-format on
  Certification at_sea = run.cert;
  // full_designation needs a Certification, so a copy gets the sea-level impulse, mean thrust and
  // class while run.cert keeps the measured ones. The other fields of the copy are still the
  // measured values: if full_designation comes to read another of them, it must be replaced here
  // too.
  at_sea.It_total = sea.It_total;
  at_sea.Favg = sea.Favg;
  at_sea.classe = sea.classe;
  const char* source = sea.from_altitude ? "da atmosfera padr\xE3"
                                           "o na altitude"
                                         : "informada";
  // p_site is held in pascals and printed in kPa, so 95000 becomes 95.
  write_record(out, figures,
               {source, sea.p_site / 1000, sea.Ae, sea.dF, sea.It_total, sea.It_window, sea.Favg,
                sea.Fpk, sea.Is, trimmed(sea.classe), full_designation(at_sea)});
}

}  // namespace

// Expects the analysis to have filled run.cert and the optional parts beforehand. The order of the
// calls matters to the text: the class certainty has no title and continues the class section, and
// the sea-level section speaks of the measured figures above it.
void write_certification_report(const Run& run, Output& log) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a escrita da sa\xED" "da de certifica\xE7\xE3" "o");
  // clang-format on
  Output out = Output::file(result_path(run.in, "_certificacao.txt"));
  write_file_header(out, run.in);
  write_times(out, run.cert);
  write_impulses(out, run, run.cert);
  write_class(out, run.cert);
  if (run.unc.present) write_class_certainty(out, run.unc);
  write_comparison(out, run, run.cert);
  write_wild_samples(out, run, run.cert);
  write_action_and_noise(out, run.cert);
  if (run.sea.present) write_sea_level(out, run);
  // The condition looks at run.pc while the figures come from run.eff, so run.eff must have been
  // filled whenever run.pc is present.
  if (run.pc.present) write_efficiency_section(out, run.eff);
  out.close();
}

}  // namespace korvel
