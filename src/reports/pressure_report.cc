/*
 * Writes the measured-pressure report of a run and puts its warnings on the screen; both do
 * nothing when the run has no measured pressure. The figures arrive ready in run.mp, and this code
 * only converts pressures to bar and lays them out. write_pressure_report calls the section
 * writers in the order the sections appear in the file, then adds the efficiency section and
 * closes it. The warnings depend on the same three flags in the file and on the screen.
 */
#include "reports/pressure_report.h"

#include <string>

#include "core/constants.h"
#include "core/message_text.h"
#include "core/paths.h"
#include "reports/efficiency_report.h"
#include "reports/run_log.h"
#include "text/layout.h"

namespace korvel {

namespace {

constexpr double kBar = kPascalsPerBar;

// The values must follow the order of the descriptors in the layout, eight of each. The literals
// are split after an accented byte because a hex escape takes in every hex digit that follows:
// unsplit, "\xE9" "dia" would read the d as part of the escape.
void write_measured(Output& out, const MeasuredPressure& m) {
  // clang-format off
  static const Layout measured(
      "(/,/,' ---------- PRESS\xC3" "O MEDIDA NA C\xC2" "MARA ----------',/,/,/,"
      "'   Pmax_m = press\xE3" "o medida m\xE1" "xima (Bar) = ',1PE15.6,/,/,"
      "'   tPmax  = tempo original da press\xE3" "o medida m\xE1" "xima (s) = ',1PE15.7,/,/,"
      "'   Pmed_m = press\xE3" "o medida m\xE9" "dia na janela de queima (Bar) = ',1PE15.6,/,/,"
      "'   Pmed5  = press\xE3" "o medida m\xE9" "dia entre t5i e t5f (Bar) = ',1PE15.6,/,/,"
      "'   t10i   = tempo original em que a press\xE3" "o sobe acima de 10 % da m\xE1" "xima (s) = ',"
      "1PE15.7,/,/,"
      "'   t10f   = tempo original em que a press\xE3" "o cai abaixo de 10 % da m\xE1" "xima (s) = ',"
      "1PE15.7,/,/,"
      "'   ta     = tempo de a\xE7\xE3" "o da press\xE3" "o = t10f - t10i (s) = ',1PE15.7,/,/,"
      "'   IPm    = integral de Pm dt nos intervalos de It (Bar.s) = ',1PE15.6)");
  // clang-format on
  write_record(out, measured,
               {m.Pmax_m / kBar, m.tPmax_m, m.Pmed_m / kBar, m.Pmed5_m / kBar, m.t10i, m.t10f,
                m.ta_p, m.Pm_integral / kBar});
}

// IPm is printed in Bar.s in the section before, so working out c*m in m/s from the printed
// figures means turning it back into Pa.s first. As an example of the efficiency, c*m = 1425
// against c*t = 1500 gives 0.95.
void write_cstar(Output& out, const MeasuredPressure& m) {
  // clang-format off
  static const Layout cstar(
      "(/,/,' ---------- VELOCIDADE CARACTER\xCD" "STICA ----------',/,/,/,"
      "'   c*m  = Ag * IPm / M (m/s) = ',1PE15.6,/,/,"
      "'   c*t  = c* do modelo nas press\xF5" "es medidas (m/s) = ',1PE15.6,/,/,"
      "'   Ec*  = efici\xEA" "ncia de c* = c*m / c*t = ',1PE15.6)");
  // clang-format on
  write_record(out, cstar, {m.cstar_m, m.cstar_t, m.eta_cstar});
}

void write_cf(Output& out, const MeasuredPressure& m) {
  // clang-format off
  static const Layout cf(
      "(/,/,' ---------- COEFICIENTE DE EMPUXO ----------',/,/,/,"
      "'   Cfm  = It / (Ag * IPm) = ',1PE15.6,/,/,"
      "'   Cfmd = mediana de F / (Pm Ag) = ',1PE15.6,/,/,"
      "'   Cft  = Cf do modelo = integral de F dt / (Ag * integral de P0 dt) = ',1PE15.6,/,/,"
      "'   Cftd = mediana de F / (P0 Ag) = ',1PE15.6,/,/,"
      "'   ECf  = efici\xEA" "ncia de Cf = Cfm / Cft = ',1PE15.6)");
  // clang-format on
  write_record(out, cf, {m.Cf_m, m.Cf_m_med, m.Cf_model, m.Cf_model_med, m.eta_Cf});
}

// n_above goes first because the layout opens with the integer field I8. The RMS is relative to
// Pm, so P0 at 1.1 times Pm on every point gives 0.1. Only P0max is a pressure and needs
// converting to bar.
void write_reconstruction(Output& out, const MeasuredPressure& m) {
  // clang-format off
  static const Layout against(
      "(/,/,' ---------- PRESS\xC3" "O RECONSTRU\xCD" "DA CONTRA A MEDIDA ----------',/,/,/,"
      "'   n      = pontos com Pm acima de 10 % de Pmax_m = ',I8,/,/,"
      "'   P0/Pm  = mediana = ',1PE15.6,/,"
      "'            m\xED" "nimo   = ',1PE15.6,/,"
      "'            m\xE1" "ximo   = ',1PE15.6,/,/,"
      "'   RMS    = raiz da m\xE9" "dia de ((P0 - Pm)/Pm)**2 = ',1PE15.6,/,/,"
      "'   Pmax   = press\xE3" "o reconstru\xED" "da m\xE1" "xima (Bar) = ',1PE15.6,/,/,"
      "'   Pmax/Pmax_m = ',1PE15.6,/,/,"
      "'   atraso = deslocamento de Pm que melhor o alinha com P0 (s) = ',1PE15.6)");
  // clang-format on
  write_record(out, against,
               {m.n_above, m.ratio_med, m.ratio_min, m.ratio_max, m.rms, m.P0max / kBar,
                m.Pmax_ratio, m.lag});
}

void write_notes(Output& out, const Run& run) {
  static const Layout line("(A)");
  const MeasuredPressure& m = run.mp;
  // clang-format off
  write_record(out, line, {""});
  write_record(out, line, {""});
  write_record(out, line,
               {"   Defini\xE7\xF5" "es: press\xF5" "es absolutas; Ag = pi Dg**2/4; janela de queima da "
                "sa\xED" "da A; mediana, extremos e RMS nos pontos da janela com Pm acima de 10 % de "
                "Pmax_m; c*t com o fluxo cr\xED" "tico na garganta do modelo, fase condensada "
                "inclu\xED" "da; atraso > 0: Pm vem depois de P0"});
  // Shared by the three warnings below. The screen has its own copy without accents in
  // warn_of_measured_pressure, so a change of wording belongs in both.
  const char* causes =
      ": verifique a unidade da press\xE3" "o (Pa, n\xE3" "o psi nem bar), press\xE3" "o relativa "
      "contra absoluta, o di\xE2" "metro da garganta Dg e a massa de propelente M";
  // The flag alone decides; the limits 0,8 and 2,2 are only words in the message. If the test
  // behind the flag changes, this text and the one for the screen must change with it.
  if (m.Cf_implausible) {
    write_record(out, line, {std::string("   AVISO: Cfm fora de 0,8 a 2,2") + causes});
  }
  if (m.cstar_implausible) {
    write_record(out, line,
                 {std::string("   AVISO: efici\xEA" "ncia de c* acima de 1,15 ou abaixo de 0,5") +
                  causes + ", ou o conjunto de propelente do modelo"});
  }
  if (m.never_rises) {
    write_record(out, line,
                 {std::string("   AVISO: a press\xE3" "o medida nunca passa de 1,5 pa") + causes});
  }
  // clang-format on
}

}  // namespace

// Unlike the notes in the file, each message ends with the path of the report, and the first two
// also give the offending value. The three tests are independent, so one run may show several
// warnings.
void warn_of_measured_pressure(const Run& run, Console& console) {
  if (!run.pc.present) return;
  const MeasuredPressure& m = run.mp;
  static const Layout line("(1X,A)");
  const std::string where = " (" + result_path(run.in, "_pressao.txt") + ")";
  const char* causes =
      ": verifique a unidade da pressao (Pa, nao psi nem bar), pressao relativa contra absoluta, o "
      "diametro da garganta Dg e a massa de propelente M";
  if (m.Cf_implausible)
    write_record(
        console.screen, line,
        {"AVISO: Cfm = " + message_number(m.Cf_m) + " fora de 0,8 a 2,2" + causes + where});
  if (m.cstar_implausible)
    write_record(console.screen, line,
                 {"AVISO: eficiencia de c* = " + message_number(m.eta_cstar) +
                  " acima de 1,15 ou abaixo de 0,5" + causes +
                  ", ou o conjunto de propelente do "
                  "modelo" +
                  where});
  if (m.never_rises)
    write_record(console.screen, line,
                 {"AVISO: a pressao medida nunca passa de 1,5 pa" + std::string(causes) + where});
}

// The log message comes before the file is created, so the phase is already announced if creation
// fails. Without measured pressure there is neither message nor file.
void write_pressure_report(const Run& run, Output& log) {
  if (!run.pc.present) return;
  // clang-format off
  write_message(log, "vai come\xE7" "ar a escrita da sa\xED" "da de press\xE3" "o medida");
  // clang-format on
  Output out = Output::file(result_path(run.in, "_pressao.txt"));
  write_file_header(out, run.in);
  write_measured(out, run.mp);
  write_cstar(out, run.mp);
  write_cf(out, run.mp);
  write_reconstruction(out, run.mp);
  write_notes(out, run);
  write_efficiency_section(out, run.eff);
  out.close();
}

}  // namespace korvel
