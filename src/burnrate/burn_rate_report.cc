/*
 * Writes what a reduction found: a text report, CSV tables and a YAML propellant, for one firing
 * or for several fitted together. The small writers fill one section or file each inside a
 * FileSet, and the two public entry points, write_firing_files and write_combined_files, commit
 * that set last, once the contents are complete. Text reports are in Windows-1252 while the YAML
 * is UTF-8, so names are converted on the way. Pressures, lengths and masses arrive in SI units
 * and are scaled where they are printed; the YAML keeps pressures in Pa.
 */
#include "burnrate/burn_rate_report.h"

#include <cmath>

#include "core/file_set.h"
#include "core/output.h"
#include "core/paths.h"
#include "reports/run_log.h"
#include "text/csv.h"
#include "text/layout.h"
#include "text/number_format.h"
#include "text/report_lines.h"

namespace korvel {

using namespace report_columns;

namespace {

constexpr double kMPa = 1e6;

// A grain of segments that differ: one line per segment, from the head end to the nozzle.
void write_segments(Output& out, const FiringResult& r) {
  // The Portuguese labels below are Windows-1252 bytes given as hex escapes. A literal is broken
  // after an escape where the next letter is a hex digit, since \xE7 followed by a would otherwise
  // be read as one longer escape.
  const Grain& g = r.firing.grain;
  const double mg = grain_mass(g);
  // clang-format off
  static const Layout head(
      "(/,/,' ---------- GR\xC3" "O ----------',/,/,/,"
      "'   N    = n\xFA" "mero de segmentos, da cabe\xE7" "a ao bocal = ',I8,/)");
  static const Layout segment(
      "('   segmento ',I3,': D (mm) = ',1PE15.6,'   d0 (mm) = ',1PE15.6,'   L0 (mm) = ',1PE15.6,"
      "'   E = ',I2)");
  static const Layout tail(
      "(/,'   rho  = densidade do propelente (kg/m3) = ',1PE15.6,/,/,"
      "'   alma = espessura queimada at\xE9" " o fim do \xFA" "ltimo segmento (mm) = ',1PE15.6,/,/,"
      "'   mg   = massa da geometria = rho soma de pi/4 (D**2 - d0**2) L0 (g) = ',1PE15.6,/,/,"
      "'   M    = massa de propelente do caso (g) = ',1PE15.6,/,/,"
      "'   M/mg = ',1PE15.6)");
  // clang-format on
  write_record(out, head, {g.N});
  for (std::size_t j = 0; j < g.segments.size(); ++j) {
    const Segment& s = g.segments[j];
    write_record(out, segment,
                 {static_cast<int32_t>(j + 1), 1000 * s.D, 1000 * s.d0, 1000 * s.L0, s.E});
  }
  // Lengths go from m to mm and masses from kg to g, both by 1000, while M/mg is left as the bare
  // ratio: 0.95 kg against a geometry of 1 kg prints 950, 1000 and 0.95.
  write_record(out, tail,
               {g.rho, 1000 * r.cstar.web, 1000 * mg, 1000 * r.firing.in.M, r.firing.in.M / mg});
}

void write_grain(Output& out, const FiringResult& r) {
  const Grain& g = r.firing.grain;
  // A filled segments list selects the form with one line per segment; with an empty one, the
  // grain's own D, d0, L0 and E describe its N segments.
  if (!g.segments.empty()) {
    write_segments(out, r);
    return;
  }
  const double mg = grain_mass(g);
  // clang-format off
  static const Layout grain(
      "(/,/,' ---------- GR\xC3" "O ----------',/,/,/,"
      "'   N    = n\xFA" "mero de segmentos = ',I8,/,/,"
      "'   D    = di\xE2" "metro externo (mm) = ',1PE15.6,/,/,"
      "'   d0   = di\xE2" "metro do n\xFA" "cleo (mm) = ',1PE15.6,/,/,"
      "'   L0   = comprimento de cada segmento (mm) = ',1PE15.6,/,/,"
      "'   E    = faces inibidas em cada segmento = ',I8,/,/,"
      "'   rho  = densidade do propelente (kg/m3) = ',1PE15.6,/,/,"
      "'   alma = espessura queimada at\xE9" " o fim do segmento (mm) = ',1PE15.6,/,/,"
      "'   mg   = massa da geometria = rho N pi/4 (D**2 - d0**2) L0 (g) = ',1PE15.6,/,/,"
      "'   M    = massa de propelente do caso (g) = ',1PE15.6,/,/,"
      "'   M/mg = ',1PE15.6)");
  // clang-format on
  write_record(out, grain,
               {g.N, 1000 * g.D, 1000 * g.d0, 1000 * g.L0, g.E, g.rho, 1000 * r.cstar.web,
                1000 * mg, 1000 * r.firing.in.M, r.firing.in.M / mg});
}

void write_cstar(Output& out, const FiringResult& r) {
  // steps must not be empty, as its first and last entries give tq0 and tq1.
  const CstarMethod& c = r.cstar;
  // The two forms of a describe one law: with a = 5 mm/s and n = 0.5, a_SI is 5e-3 / 1000 = 5e-6.
  // At 4 MPa the first gives 5 * 2 = 10 mm/s and the second 5e-6 * 2000 = 0.01 m/s.
  const LawFit& f = c.fit;
  // clang-format off
  static const Layout cstar(
      "(/,/,' ---------- M\xC9" "TODO DE c* ----------',/,/,/,"
      "'   Pmax  = press\xE3" "o medida m\xE1" "xima (MPa) = ',1PE15.6,/,/,"
      "'   tq0   = in\xED" "cio da queima (s) = ',1PE15.7,/,/,"
      "'   tq1   = fim da queima (s) = ',1PE15.7,/,/,"
      "'   IP    = integral de P dt entre tq0 e tq1 (MPa.s) = ',1PE15.6,/,/,"
      "'   At    = \xE1" "rea da garganta = pi Dg**2/4 (mm2) = ',1PE15.6,/,/,"
      "'   c*    = At * IP / M (m/s) = ',1PE15.6,/,/,"
      "'   fecho = soma de ds / alma (%) = ',1PE15.6,/,/,"
      "'   np    = pontos est\xE1" "veis = ',I8,/,/,"
      "'   Pemin = menor press\xE3" "o dos pontos est\xE1" "veis (MPa) = ',1PE15.6,/,/,"
      "'   Pemax = maior press\xE3" "o dos pontos est\xE1" "veis (MPa) = ',1PE15.6,/,/,"
      "'   a     = coeficiente de r = a P**n (mm/s, P em MPa) = ',1PE15.6,/,/,"
      "'   u(a)  = incerteza padr\xE3" "o de a (mm/s) = ',1PE15.6,/,/,"
      "'   n     = expoente de press\xE3" "o = ',1PE15.6,/,/,"
      "'   u(n)  = incerteza padr\xE3" "o de n = ',1PE15.6,/,/,"
      "'   r2    = coeficiente de determina\xE7\xE3" "o = ',1PE15.6,/,/,"
      "'   a_SI  = a em m/s com P em Pa = a 1e-3 / 1e6**n = ',1PE15.6)");
  // clang-format on
  write_record(out, cstar,
               {r.trace.Pmax / kMPa, c.steps.front().t, c.steps.back().t, r.trace.IP / kMPa,
                1e6 * c.At, c.cstar, c.closure, f.points, f.p_min / kMPa, f.p_max / kMPa, f.a,
                f.u_a, f.n, f.u_n, f.r2, f.a_SI});
}

// Prints the figures of the check as they come; nothing is computed here. By the formulas in the
// labels, 200 steady points with rho1 = 0.9 are worth 200 * 0.1 / 1.9, about 10.5 independent
// samples. In steady burning P goes as Kn to the power 1/(1 - n), so a slope beta of 2 between the
// logarithms gives n = 1 - 1/2 = 0.5.
void write_check(Output& out, const LawCheck& c) {
  // clang-format off
  static const Layout check(
      "(/,/,' ---------- O QUE ESTE ENSAIO DETERMINA DA LEI ----------',/,/,/,"
      "'   Knmin = menor Kn dos pontos est\xE1" "veis = ',1PE15.6,/,/,"
      "'   Knmax = maior Kn dos pontos est\xE1" "veis = ',1PE15.6,/,/,"
      "'   R2Kn  = parte da varia\xE7\xE3" "o de log P explicada pela de log Kn = ',1PE15.6,/,/,"
      "'   rho1  = autocorrela\xE7\xE3" "o dos res\xED" "duos vizinhos do ajuste = ',1PE15.6,/,/,"
      "'   Nef   = amostras independentes = np (1 - rho1)/(1 + rho1) = ',1PE15.6,/,/,"
      "'   u(n)r = u(n) com os res\xED" "duos correlacionados = ',1PE15.6,/,/,"
      "'   nKn   = n de log P contra log Kn = 1 - 1/beta = ',1PE15.6,/,/,"
      "'   u(n)K = incerteza de nKn, res\xED" "duos correlacionados = ',1PE15.6,/,/,"
      "'   u(n)d = incerteza de n que os dados sustentam = maior de u(n)r, u(n)K e |n - nKn| = ',1PE15.6,/,/,"
      "'   RMS   = lei simulada contra a press\xE3" "o medida (% de Pmax) = ',1PE15.6)");
  // clang-format on
  write_record(out, check,
               {c.Kn_min, c.Kn_max, c.explained, c.rho1, c.effective, c.u_n_fit, c.n_Kn, c.u_n_Kn,
                c.u_n, c.forward_rms});
}

void write_average(Output& out, const AverageMethod& a) {
  // clang-format off
  static const Layout average(
      "(/,/,' ---------- M\xC9" "TODO DA M\xC9" "DIA ----------',/,/,/,"
      "'   tw0   = tempo em que P sobe acima de Pmax/2 (s) = ',1PE15.7,/,/,"
      "'   tw1   = tempo em que P cai abaixo de Pmax/2 (s) = ',1PE15.7,/,/,"
      "'   tw    = tempo de queima da alma = tw1 - tw0 (s) = ',1PE15.7,/,/,"
      "'   Pmed  = press\xE3" "o m\xE9" "dia entre tw0 e tw1 (MPa) = ',1PE15.6,/,/,"
      "'   rmed  = alma / tw (mm/s) = ',1PE15.6)");
  // clang-format on
  write_record(out, average, {a.t_rise, a.t_fall, a.t_web, a.Pmed / kMPa, 1000 * a.rmed});
}

void write_products(Output& out, const Products& p) {
  // clang-format off
  static const Layout products(
      "(/,/,' ---------- PROPELENTE PARA SIMULADORES DE MOTOR (propelente.yaml) ----------',/,/,/,"
      "'   T0    = temperatura de combust\xE3" "o (K) = ',1PE15.6,/,/,"
      "'   R     = constante do g\xE1" "s (J/(kg.K)) = ',1PE15.6,/,/,"
      "'   Gamma = raz\xE3" "o de calores espec\xED" "ficos = ',1PE15.6,/,/,"
      "'   m     = massa molar = 8314.462618 / R (g/mol) = ',1PE15.6)");
  // clang-format on
  write_record(out, products, {p.T0, p.R, p.Gamma, p.m});
}

void write_notes(Output& out, const FiringResult& r, const std::vector<std::string>& unsound) {
  static const Layout line("(A)");
  write_record(out, line, {""});
  write_record(out, line, {""});
  // clang-format off
  write_record(out, line,
               {"   Defini\xE7\xF5" "es: press\xF5" "es absolutas; queima de tq0 a tq1, da amostra "
                "antes da primeira subida de P acima de pa + 5 % de (Pmax - pa) \xE0" " amostra depois "
                "da \xFA" "ltima descida; em cada amostra ds = At P dt / (rho c* Ab(s)), Ab da "
                "geometria BATES; pontos est\xE1" "veis: P acima de Pmax/2 e s entre 5 % e 95 % da "
                "alma; ajuste de m\xED" "nimos quadrados de log10 r contra log10 P, incertezas da "
                "regress\xE3" "o; T0, R e Gamma: m\xE9" "dias das correla\xE7\xF5" "es do conjunto de "
                "propelente " + std::to_string(r.firing.in.propellant) + " nos pontos est\xE1" "veis"});
  // The same closure_off test drives the console warning, so report and console agree on when to
  // warn.
  if (closure_off(r.cstar)) {
    write_record(out, line,
                 {"   AVISO: o fecho da alma difere de 100 % em mais de 20 %: verifique a massa de "
                  "propelente M e as dimens\xF5" "es do gr\xE3" "o"});
  }
  // clang-format on
  for (const std::string& why : unsound)
    write_record(out, line,
                 {"   AVISO: n n\xE3"
                  "o determinado por este ensaio: " +
                  why +
                  " (propelente.yaml guarda a lei s\xF3"
                  " como coment\xE1"
                  "rio)"});
}

// The sections appear in the file in the order of these calls. out is an entry of set, so the
// caller must commit the set after this returns.
void write_text(FileSet& set, const FiringResult& r, const LawCheck& check) {
  Output& out = set.add(result_path(r.firing.in, "_taxa.txt"));
  write_file_header(out, r.firing.in);
  write_grain(out, r);
  write_cstar(out, r);
  write_check(out, check);
  write_average(out, r.average);
  write_products(out, r.products);
  write_notes(out, r, check.reasons);
}

void write_steps(FileSet& set, const FiringResult& r) {
  Output& out = set.add(result_path(r.firing.in, "_taxa.csv"));
  // These names must keep the order of the values in the loop below: six numbers, then the steady
  // flag as 1 or 0.
  out.write_block("t_s,P_Pa,s_m,Ab_m2,Kn,r_m_s,estavel\r\n");
  std::string rows;
  for (const Step& s : r.cstar.steps) {
    for (double x : {s.t, s.P, s.s, s.Ab, s.Kn, s.r}) {
      append_csv_number(rows, x);
      rows += ',';
    }
    rows += s.steady ? "1\r\n" : "0\r\n";
    // Rows gather in memory and go out in blocks of a little over 65536 bytes, which bounds the
    // buffer for long records; the write after the loop carries the remainder.
    if (rows.size() > 1 << 16) {
      out.write_block(rows);
      rows.clear();
    }
  }
  out.write_block(rows);
}

// The eleven fields must stand in the order of kLawColumns, which heads both law files. a is for
// mm/s with P in MPa, a_SI for m/s with P in Pa, and the pressure limits are given in MPa.
std::string law_row(const char* method, const LawFit& f, double cstar, double closure) {
  return csv_record({method, csv_number(f.a), csv_number(f.n), csv_number(f.a_SI),
                     csv_number(f.p_min / kMPa), csv_number(f.p_max / kMPa), csv_number(f.u_a),
                     csv_number(f.u_n), csv_number(f.r2), csv_number(cstar), csv_number(closure)});
}

void write_whole(FileSet& set, const std::string& path, const std::string& bytes) {
  set.add(path).write_block(bytes);
}

// The text of a YAML double-quoted scalar.
std::string yaml_quoted(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Without the cast a char may be negative, and the bytes of a multibyte UTF-8 character would
    // fall under the control test; as unsigned they reach the last branch and pass unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      // A control byte becomes \x and two digits, high half first: a tab, 9, gives \x09.
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The header, the folders that failed and the table of the firings, with an AVISO for each that
// does not determine n by itself.
void firings_section(Output& out, const std::vector<NamedFiring>& firings,
                     const std::vector<std::string>& failed) {
  // clang-format off
  line(out, "#");
  line(out, "#  Lei de queima do programa KORVEL, vers\xE3" "o " KORVEL_VERSION);
  line(out, "#");
  line(out, "#  Ensaios completos = " + std::to_string(firings.size()) + " de " +
                std::to_string(firings.size() + failed.size()) + " pastas");
  line(out, "#");
  if (!failed.empty()) {
    std::string names;
    for (const std::string& f : failed) names += (names.empty() ? "" : ", ") + f;
    // Folder names are UTF-8 and this report is Windows-1252, so they are converted; caso, further
    // down, is already in Windows-1252.
    line(out, "#  Pastas que falharam = " + windows1252_from_utf8(names));
    line(out, "#");
  }
  section(out, " ---------- ENSAIOS ----------");
  line(out, left("   n", 8) + right("Pmed (MPa)", kField) + right("rmed (mm/s)", kField) +
                right("a (mm/s)", kField) + right("n", kField) + right("fecho (%)", kField) +
                right("c* (m/s)", kField) + "   caso / pasta");
  // clang-format on
  for (std::size_t j = 0; j < firings.size(); ++j) {
    const FiringResult& r = *firings[j].result;
    line(out, left("   " + std::to_string(j + 1), 8) + exponent(r.average.Pmed / kMPa) +
                  exponent(1000 * r.average.rmed) + exponent(r.cstar.fit.a) +
                  exponent(r.cstar.fit.n) + exponent(r.cstar.closure) + exponent(r.cstar.cstar) +
                  "   " + std::string(trimmed(r.firing.in.caso)) + " / " +
                  windows1252_from_utf8(firings[j].folder));
  }
  for (std::size_t j = 0; j < firings.size(); ++j) {
    const LawCheck* check = firings[j].check;
    // A firing without a check is passed over. An undetermined one must carry at least one reason,
    // because front is taken from the list.
    if (check == nullptr || check->determined()) continue;
    line(out, "   AVISO: o ensaio " + std::to_string(j + 1) +
                  " n\xE3"
                  "o determina n sozinho (" +
                  check->reasons.front() + "); sua lei de c* entra no ajuste reunido");
  }
}

// The law by either method, a_SI, and why the average method gave none.
void law_section(Output& out, const CombinedLaw& law) {
  // clang-format off
  section(out, " ---------- LEI DE QUEIMA r = a P**n (mm/s, P em MPa) ----------");
  line(out, left("   m\xE9" "todo", 14) + right("a", kField) + right("u(a)", kField) +
                right("n", kField) + right("u(n)", kField) + right("r2", kField) +
                right("Pmin (MPa)", kField) + right("Pmax (MPa)", kField) + right("pontos", 9));
  // clang-format on
  const auto row = [&out](const char* name, const LawFit& f) {
    line(out, left(name, 14) + exponent(f.a) + exponent(f.u_a) + exponent(f.n) + exponent(f.u_n) +
                  exponent(f.r2) + exponent(f.p_min / kMPa) + exponent(f.p_max / kMPa) +
                  right(std::to_string(f.points), 9));
  };
  row("   c*", law.pooled);
  // Works on a copy, as the blanking below must not reach law.
  LawFit average = law.average;
  if (!law.average_found) {
    const int32_t points = average.points;
    // When no average law was found, its figures are replaced by those of a fit to no points, so
    // the row and the a_SI line do not show a law that the note below denies. The number of points
    // is carried over, since the firings were still counted.
    average = fit_law({}, {});
    average.points = points;
  }
  // clang-format off
  row("   m\xE9" "dia", average);
  line(out, "");
  line(out, "   a_SI (m/s, P em Pa) = " + exponent(law.pooled.a_SI) + " (c*)," +
                exponent(average.a_SI) + " (m\xE9" "dia)");
  if (!law.average_found) {
    line(out, "");
    line(out, "   NOTA: sem lei pelo m\xE9" "todo da m\xE9" "dia: as press\xF5" "es m\xE9" "dias dos "
              "ensaios v\xE3" "o de " + plain_number(law.Pmed_min / kMPa, 4) + " a " +
              plain_number(law.Pmed_max / kMPa, 4) + " MPa, menos de 10 % de diferen\xE7" "a "
              "(ensaios repetidos numa garganta); ensaios em gargantas diferentes a d\xE3" "o");
  }
  // clang-format on
}

// The propellant for motor simulators, and what the figures mean.
void propellant_section(Output& out, const CombinedLaw& law) {
  // clang-format off
  section(out, " ---------- PROPELENTE PARA SIMULADORES DE MOTOR (propelente.yaml) ----------");
  line(out, "   lei do m\xE9" "todo da m\xE9" "dia; rho = densidade m\xE9" "dia (kg/m3) = " +
                exponent(law.rho));
  line(out, "");
  line(out, "   T0    = temperatura de combust\xE3" "o (K) = " + exponent(law.products.T0));
  line(out, "");
  line(out, "   R     = constante do g\xE1" "s (J/(kg.K)) = " + exponent(law.products.R));
  line(out, "");
  line(out, "   Gamma = raz\xE3" "o de calores espec\xED" "ficos = " + exponent(law.products.Gamma));
  line(out, "");
  line(out, "   m     = massa molar = 8314.462618 / R (g/mol) = " + exponent(law.products.m));
  line(out, "");
  line(out, "");
  line(out, "   Defini\xE7\xF5" "es: c*: os pontos est\xE1" "veis de todos os ensaios reunidos "
            "num ajuste; m\xE9" "dia: rmed = alma / tw contra Pmed, um ponto por ensaio; "
            "incertezas da regress\xE3" "o (NaN com menos de tr\xEA" "s pontos); T0, R e Gamma: "
            "m\xE9" "dias das correla\xE7\xF5" "es nos pontos est\xE1" "veis de todos os ensaios");
  // clang-format on
}

void write_combined_text(FileSet& set, const std::string& path,
                         const std::vector<NamedFiring>& firings, const CombinedLaw& law,
                         const std::vector<std::string>& failed) {
  Output& out = set.add(path);
  firings_section(out, firings, failed);
  law_section(out, law);
  propellant_section(out, law);
}

}  // namespace

// Plain ASCII, since it goes to the console and into a UTF-8 YAML comment; law_section has its own
// accented wording for taxa.txt, to be kept in step. Callers use it when average_found is false.
std::string no_average_law(const CombinedLaw& law) {
  return "sem lei pelo metodo da media: as pressoes medias dos ensaios vao de " +
         plain_number(law.Pmed_min / kMPa, 4) + " a " + plain_number(law.Pmed_max / kMPa, 4) +
         " MPa, menos de 10 % de diferenca (ensaios repetidos numa garganta); ensaios em "
         "gargantas diferentes a dao";
}

std::string path_in(const std::string& folder, const std::string& name) {
  // An empty folder and . both mean the current one and give the bare name; out and out/ both give
  // out/taxa.txt. The empty case goes first because back needs a character.
  if (folder.empty() || folder == ".") return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string yaml_number(double x) {
  // YAML has its own spellings for NaN and infinity.
  if (std::isnan(x)) return ".nan";
  if (std::isinf(x)) return x < 0 ? "-.inf" : ".inf";
  std::string s = csv_number(x);
  const std::size_t e = s.find('e');
  const std::string digits = s.substr(0, e);
  // Some YAML readers take a number without a decimal point, such as 5e-06, for text. The point
  // goes in before the exponent, or at the end if there is none: 5e-06 becomes 5.0e-06, 1750
  // becomes 1750.0 and 2.5 stays.
  if (digits.find('.') == std::string::npos) s.insert(e == std::string::npos ? s.size() : e, ".0");
  return s;
}

// Builds one propellant with a single pressure range, in SI units apart from m in g/mol: the
// limits stay in Pa and a_SI is used, not a. comment must fit on one line, since a line break
// would let its rest be read as YAML.
std::string propellant_yaml(const std::string& comment, const std::string& name_utf8, double rho,
                            const LawFit& fit, const Products& products) {
  std::string y = "# " + comment + "\n";
  y += "name: " + yaml_quoted(name_utf8) + "\n";
  y += "density: " + yaml_number(rho) + "\n";
  y += "tabs:\n";
  y += "  - minPressure: " + yaml_number(fit.p_min) + "\n";
  y += "    maxPressure: " + yaml_number(fit.p_max) + "\n";
  y += "    a: " + yaml_number(fit.a_SI) + "\n";
  y += "    n: " + yaml_number(fit.n) + "\n";
  y += "    t: " + yaml_number(products.T0) + "\n";
  y += "    m: " + yaml_number(products.m) + "\n";
  y += "    k: " + yaml_number(products.Gamma) + "\n";
  return y;
}

// Turns the whole text into comments, so a program reading the file finds no propellant in it
// while a person still sees the figures. why must hold no line break, as its second line would
// escape the mark.
std::string marked_unsound(const std::string& yaml, const std::string& why) {
  std::string out = "# AVISO: " + why + "\n";
  std::size_t begin = 0;
  while (begin < yaml.size()) {
    std::size_t end = yaml.find('\n', begin);
    if (end == std::string::npos) end = yaml.size();
    const std::string_view line(yaml.data() + begin, end - begin);
    // Lines that are comments already are kept as they are; density: 1750.0 becomes # density:
    // 1750.0.
    out += line.substr(0, 1) == "#" ? std::string(line) : "# " + std::string(line);
    out += '\n';
    begin = end + 1;
  }
  return out;
}

void write_firing_files(const FiringResult& r, const LawCheck& check) {
  const std::vector<std::string>& unsound = check.reasons;
  FileSet set;  // the files of a firing all or none: a full disk leaves the earlier ones
  write_text(set, r, check);
  write_steps(set, r);
  write_whole(set, result_path(r.firing.in, "_taxa_lei.csv"),
              std::string(kLawColumns) + "\r\n" +
                  law_row("cstar", r.cstar.fit, r.cstar.cstar, r.cstar.closure));
  const std::string caso(trimmed(r.firing.in.caso));
  const std::string yaml =
      propellant_yaml("korvel " KORVEL_VERSION
                      ": propelente para o openMotor, lei de queima r = a P^n do ensaio "
                      "pelo metodo de c* (a em m/s, P em Pa)",
                      utf8_from_1252(caso), r.firing.grain.rho, r.cstar.fit, r.products);
  std::string why;
  for (const std::string& w : unsound) why += (why.empty() ? "" : "; ") + w;
  // propelente.yaml is written in either case, so one left by an earlier run does not stay beside
  // a newer firing whose law is undetermined.
  write_whole(set, std::string(kResultFolder) + "propelente.yaml",
              unsound.empty() ? yaml
                              : marked_unsound(yaml,
                                               "lei de queima NAO determinada por este "
                                               "ensaio, nao use: " +
                                                   why));
  set.commit();
}

void write_combined_files(const std::vector<NamedFiring>& firings, const CombinedLaw& law,
                          const std::vector<std::string>& failed, const std::string& folder) {
  FileSet set;
  write_combined_text(set, path_in(folder, "taxa.txt"), firings, law, failed);
  // Without an average law the table has the cstar row alone; where both rows stand they share the
  // pooled c* and closure.
  write_whole(set, path_in(folder, "taxa_lei.csv"),
              std::string(kLawColumns) + "\r\n" +
                  law_row("cstar", law.pooled, law.cstar, law.closure) +
                  (law.average_found ? law_row("media", law.average, law.cstar, law.closure)
                                     : std::string()));
  std::string name;
  for (const NamedFiring& f : firings)
    name += (name.empty() ? "" : " + ") + utf8_from_1252(trimmed(f.result->firing.in.caso));
  // With an average law the file holds a full propellant; otherwise it has two comment lines and
  // no keys, so a simulator cannot pick up a law the firings do not support.
  write_whole(
      set, path_in(folder, "propelente.yaml"),
      law.average_found
          ? propellant_yaml("korvel " KORVEL_VERSION
                            ": propelente para o openMotor, lei de queima r = a P^n de " +
                                std::to_string(firings.size()) +
                                " ensaios pelo metodo da media (a em m/s, P em Pa)",
                            name, law.rho, law.average, law.products)
          : "# korvel " KORVEL_VERSION ": " + name + "\n# NOTA: " + no_average_law(law) + "\n");
  // The three files are committed together; a FileError on the way reaches combine, which turns it
  // into a warning and a failed status.
  set.commit();
}

}  // namespace korvel
