/*
 * Writes the block that sets the firing against its propellant's ideal, as text records through
 * Layout formats. write_efficiency_section prints the title and the source of the ideal, then
 * takes one of three ends: the reason why there are no figures, the figures against an ideal given
 * in a file, or those against a computed one. Both layouts of figures end in kMeasuredFigures, so
 * both value lists must close with the same seven values in the same order. All values come ready
 * in Efficiencies; the only arithmetic here is the change of pressures to bar.
 */
#include "reports/efficiency_report.h"

#include <string>

#include "core/constants.h"
#include "text/layout.h"

namespace korvel {

namespace {

// The figures measured against either ideal, the end of both layouts of the figures: the time
// and integral of the choked chamber, c* and Cf measured and the three efficiencies.
// clang-format off
constexpr char kMeasuredFigures[] =
    "'   tc     = tempo com a garganta estrangulada, Pm >= pa * Pc/Pt (s) = ',1PE15.7,/,/,"
    "'   IPc    = integral de Pm dt com a garganta estrangulada (Bar.s) = ',1PE15.6,/,/,"
    "'   c*e    = Ag * IPc / M (m/s) = ',1PE15.6,/,/,"
    "'   Cfe    = It / (Ag * IPc) = ',1PE15.6,/,/,"
    "'   Ec*    = efici\xEA" "ncia de c* = c*e / c*i = ',1PE15.6,/,/,"
    "'   ECf    = efici\xEA" "ncia de Cf = Cfe / Cfi = ',1PE15.6,/,/,"
    "'   EIsp   = efici\xEA" "ncia de Isp = Ec* * ECf = (It / M) / Ispi = ',1PE15.6)";
// clang-format on

// The expanded uncertainty of the efficiency of Isp, after an empty line, when it is known.
void write_uncertainty(Output& out, const Efficiencies& e) {
  // The layouts of this file are static locals: each is built on the first call that reaches it
  // and reused afterwards.
  static const Layout line("(A)");
  static const Layout u("('   U(EIsp) = incerteza expandida de EIsp, a de Is (k = 2) = ',1PE15.6)");
  // Without an uncertainty even the empty separating line is left out, so the figures are followed
  // directly by the empty line of the reference note.
  if (e.has_U) {
    write_record(out, line, {""});
    write_record(out, u, {e.U_eta_Isp});
  }
}

// The efficiencies against an ideal given as figures: its c* and Cf are those of the file's own
// chamber pressure and expansion, which the file does not say; the report names them so.
void write_given_ideal(Output& out, const Efficiencies& e) {
  static const Layout line("(A)");
  // clang-format off
  static const Layout figures(
      "(/,"
      "'   P      = press\xE3" "o medida m\xE9" "dia na janela de queima (Bar) = ',1PE15.6,/,/,"
      "'   c*i    = c* do ideal dado (m/s) = ',1PE15.6,/,/,"
      "'   Cfi    = Cf do ideal dado = ',1PE15.6,/,/,"
      "'   Ispi   = c*i * Cfi (m/s) = ',1PE15.6,/,/,"
      "'   Pc/Pt  = ((gamma + 1) / 2)**(gamma / (gamma - 1)) com o gamma do ideal dado = ',1PE15.6,/,/,"
      + std::string(kMeasuredFigures));
  // Values meet the descriptors by position only: five for the ideal, then the seven of
  // kMeasuredFigures, twelve in all. A value added or moved here needs the same change in the
  // layout, or figures print under the wrong label. Pm_choked is a pressure integral, so the same
  // divisor turns Pa.s into Bar.s.
  write_record(out, figures,
               {e.P / kPascalsPerBar, e.cstar_ideal, e.Cf_ideal, e.Isp_ideal, e.choke_ratio,
                e.t_choked, e.Pm_choked / kPascalsPerBar, e.cstar_m, e.Cf_m, e.eta_cstar,
                e.eta_Cf, e.eta_Isp});
  write_uncertainty(out, e);
  // An empty text through the (A) layout gives the blank line before the note.
  write_record(out, line, {""});
  write_record(out, line,
               {"   Refer\xEA" "ncia: o ideal dado em entrada/korvel_ideal.csv, c*i e Cfi como "
                "ali est\xE3" "o, calculados na press\xE3" "o da c\xE2" "mara e na expans\xE3"
                "o daquele arquivo, n\xE3" "o na press\xE3" "o m\xE9" "dia P deste ensaio nem "
                "no seu bocal; Ec* e ECf sem incerteza: o or\xE7" "amento n\xE3"
                "o tem a da press\xE3" "o medida nem a do ideal dado"});
  // clang-format on
}

}  // namespace

void write_efficiency_section(Output& out, const Efficiencies& e) {
  // Callers need no test of their own: a run without a formulation or a given ideal leaves the
  // report untouched.
  if (!e.given) return;
  static const Layout line("(A)");
  // clang-format off
  static const Layout head(
      "(/,/,' ---------- EFICI\xCA" "NCIAS CONTRA O IDEAL DO PROPELENTE ----------',/,/)");
  write_record(out, head, {});
  // Only the computed ideal has a formulation to name; a given one is known by its file alone.
  if (e.ideal_given)
    write_record(out, line, {"   ideal dado = entrada/korvel_ideal.csv (korvel propelente --saida)"});
  else
    write_record(out, line, {"   formula\xE7\xE3" "o = " + e.formulation + " (entrada/korvel_formulacao.txt)"});
  // The title and the source are already out by now, so the reader sees which ideal was meant and
  // why it gave no figures. An empty why_not falls back to the lack of measured pressure.
  if (!e.present) {
    write_record(out, line, {""});
    write_record(out, line, {"   efici\xEA" "ncias n\xE3" "o calculadas: " +
                             (e.why_not.empty() ? std::string("sem press\xE3" "o medida") : e.why_not)});
    return;
  }
  // This must come after the test of e.present, because write_given_ideal prints its figures
  // without testing them.
  if (e.ideal_given) {
    write_given_ideal(out, e);
    return;
  }
  static const Layout figures(
      "(/,"
      "'   P      = press\xE3" "o medida m\xE9" "dia na janela de queima, a do ideal (Bar) = ',1PE15.6,/,/,"
      "'   c*i    = c* ideal, equil\xED" "brio deslocado (m/s) = ',1PE15.6,/,/,"
      "'   Cfi    = Cf ideal do bocal do ensaio a pa, equil\xED" "brio deslocado = ',1PE15.6,/,/,"
      "'   eps    = raz\xE3" "o de \xE1" "reas Ae/At do bocal do ideal = ',1PE15.6,/,/,"
      "'   pe     = press\xE3" "o na sa\xED" "da do bocal do ideal (Bar) = ',1PE15.6,/,/,"
      "'   Ispi   = c*i * Cfi (m/s) = ',1PE15.6,/,/,"
      "'   Pc/Pt  = raz\xE3" "o entre as press\xF5" "es da c\xE2" "mara e da garganta do ideal = ',1PE15.6,/,/,"
      + std::string(kMeasuredFigures));
  // Fourteen values for fourteen descriptors: seven of the ideal and the seven shared ones. Here
  // eps and pe stand between Cf_ideal and Isp_ideal, which the list of write_given_ideal does not
  // have, so the two lists cannot be exchanged. Both P and pe are held in Pa: 3.2e6 Pa prints as
  // 32 bar.
  write_record(out, figures,
               {e.P / kPascalsPerBar, e.cstar_ideal, e.Cf_ideal, e.eps, e.pe / kPascalsPerBar,
                e.Isp_ideal, e.choke_ratio, e.t_choked, e.Pm_choked / kPascalsPerBar, e.cstar_m,
                e.Cf_m, e.eta_cstar, e.eta_Cf, e.eta_Isp});
  write_uncertainty(out, e);
  write_record(out, line, {""});
  write_record(out, line,
               {"   Refer\xEA" "ncia: o equil\xED" "brio qu\xED" "mico da formula\xE7\xE3" "o (m\xE9" "todo de "
                "NASA RP-1311, dados NASA Glenn), c\xE2" "mara de \xE1" "rea infinita a P com a "
                "entalpia dos ingredientes; c*i e Cfi do equil\xED" "brio deslocado na expans\xE3"
                "o, porque o congelado n\xE3" "o se calcula onde uma esp\xE9" "cie condensada sai "
                "da faixa de seus dados (K2CO3 l\xED" "quido nos propelentes de nitrato de "
                "pot\xE1" "ssio) e o c* quase n\xE3" "o depende da escolha; bocal cheio, sem "
                "separa\xE7\xE3" "o; Ec* e ECf sem incerteza: o or\xE7" "amento n\xE3"
                "o tem a da press\xE3" "o medida"});
  // clang-format on
}

}  // namespace korvel
