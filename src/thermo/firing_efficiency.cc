/*
 * Compares a firing's measured c*, Cf and Isp with the ideal ones, taken from a given ideal file
 * or solved from the formulation. read_formulation must fill run.eff before load_equilibrium_set
 * or measure_efficiencies uses it. The ideal also supplies the chamber-to-throat pressure ratio,
 * which sets the level above which choked_action integrates the measured pressure. Problems inside
 * the ideal calculation end up as text in why_not, while a bad formulation file throws from
 * read_formulation.
 */
#include "thermo/firing_efficiency.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "core/errors.h"
#include "core/read_file.h"
#include "model/equilibrium_set.h"
#include "numeric/correctly_rounded.h"
#include "text/number_format.h"
#include "thermo/formulation_file.h"
#include "thermo/ideal_file.h"
#include "thermo/ingredients.h"

namespace korvel {

namespace {

const char kPath[] = "./entrada/korvel_formulacao.txt";
const char kIdealPath[] = "./entrada/korvel_ideal.csv";

// The ideal file of the case folder, when it is there.
bool read_ideal(Efficiencies& e) {
  std::error_code ec;
  if (!std::filesystem::exists(kIdealPath, ec)) return false;
  const IdealFigures f = read_ideal_file(read_file(kIdealPath), kIdealPath);
  e.ideal_given = true;
  e.given_cstar = f.cstar;
  // A missing Cf becomes 0, which take_given_ideal refuses; a missing pe also becomes 0 but
  // refuses nothing. The file's pe is scaled from MPa to Pa, so 0.1 becomes 100000.
  e.given_Cf = std::isnan(f.Cf) ? 0 : f.Cf;
  e.given_gamma = f.gamma;
  e.given_pe = std::isnan(f.pe) ? 0 : f.pe * 1e6;
  return true;
}

// The ideal's c*, Cf, Isp and chamber-to-throat ratio from the given file: the ratio is the
// ideal gas's ((gamma + 1) / 2)^(gamma / (gamma - 1)) for the file's gamma.
void take_given_ideal(Efficiencies& e) {
  if (!(e.given_Cf > 0)) {
    e.why_not = "entrada/korvel_ideal.csv nao tem a linha de Cf";
    return;
  }
  const double g = e.given_gamma;
  e.cstar_ideal = e.given_cstar;
  e.Cf_ideal = e.given_Cf;
  e.Isp_ideal = e.given_cstar * e.given_Cf;
  // The file gives no area ratio, so none is reported.
  e.eps = NAN;
  e.pe = e.given_pe;
  // For gamma 1.2 this is 1.1^6, about 1.77.
  e.choke_ratio = cr_pow((g + 1) / 2, g / (g - 1));
}

}  // namespace

ChokedAction choked_action(const std::vector<double>& p, double dt, double level) {
  ChokedAction a;
  for (std::size_t i = 1; i < p.size(); ++i) {
    // An interval crossing the level is dropped whole, not interpolated. With samples 1, 3, 5, 2,
    // level 3 and dt 0.1, just 3 to 5 counts: integral 0.4, time 0.1. Fewer than two samples give
    // zeros.
    if (p[i - 1] >= level && p[i] >= level) {
      a.integral += (p[i - 1] + p[i]) / 2 * dt;
      a.time += dt;
    }
  }
  return a;
}

void read_formulation(Run& run) {
  std::error_code ec;
  Efficiencies& e = run.eff;
  // The ideal file alone is enough to set given, with parts left empty.
  if (read_ideal(e)) e.given = true;
  if (!std::filesystem::exists(kPath, ec)) return;
  e.parts = formulation_parts(read_file(kPath), kPath);
  const IngredientLibrary library;
  std::vector<FormulationPart> parts;
  try {
    parts = read_formulation(e.parts, library);
  } catch (const CaseError& fault) {
    std::string why = fault.what();
    // Drops the six-character prefix so that FileError receives the bare reason.
    if (why.rfind("ERRO: ", 0) == 0) why = why.substr(6);
    throw FileError(kPath, 0, FileError::Kind::refused, why);
  }
  for (const FormulationPart& p : parts) {
    if (!e.formulation.empty()) e.formulation += ", ";
    e.formulation += p.ingredient->name + " " + plain_number(p.percent, 6) + " %";
  }
  e.given = true;
}

void load_equilibrium_set(const Run& run) {
  use_equilibrium_set({});  // nothing of an earlier run in this process
  if (run.in.propellant != kEquilibriumPropellant) return;
  // Tests parts rather than given, because an ideal file without a formulation leaves nothing to
  // solve.
  if (run.eff.parts.empty()) {
    throw CaseError("ERRO: propellant 4 (o conjunto da formulacao) pede ./entrada/" +
                    std::string(kFormulationFileName));
  }
  const IngredientLibrary library;
  const ProductSystem sys(reactants_of(read_formulation(run.eff.parts, library)));
  // log10 P from 4 to 8 (0.1 bar to 1000 bar) in steps of 0.05; each chamber from the last.
  EquilibriumSet set;
  set.x_first = 4;
  set.x_step = 0.05;
  EquilibriumState near;
  for (int k = 0; k <= 80; ++k) {
    // The exponent comes from k, not from a running sum, so rounding does not build up over the 81
    // rows; k = 20 gives 1e5 Pa.
    const double p = cr_pow(10, set.x_first + k * set.x_step);
    const EquilibriumState c =
        k == 0 ? equilibrium_hp(sys, p, sys.enthalpy) : equilibrium_hp(sys, p, sys.enthalpy, near);
    // R times the gas moles per kilogram is the specific gas constant: 25 mol/kg gives about 208
    // J/(kg K).
    set.rows.push_back({c.gamma_s, c.t, kGasConstant * c.n, 0});
    near = c;
  }
  use_equilibrium_set(std::move(set));
}

double formulation_cstar(double p) {
  Run run;
  read_formulation(run);
  // The file's c* takes precedence and p is then ignored.
  if (run.eff.ideal_given) return run.eff.given_cstar;
  if (!run.eff.given) return NAN;
  const IngredientLibrary library;
  const ProductSystem sys(reactants_of(read_formulation(run.eff.parts, library)));
  return ideal_rocket(sys, p, {false, 1}, false).cstar;
}

bool ideal_file_given() {
  std::error_code ec;
  return std::filesystem::exists(kIdealPath, ec);
}

void measure_efficiencies(Run& run) {
  Efficiencies& e = run.eff;
  if (!e.given || !run.pc.present) return;
  const Inputs& in = run.in;
  // The time mean of Pm over the burn window (trapezoids), as the measured-pressure report's.
  const int32_t a0 = run.win.i_ti, b0 = run.win.i_tf;
  double sum = 0;
  for (int32_t i = a0 + 1; i <= b0; ++i) sum += (run.pc.Pm(i - 1) + run.pc.Pm(i)) / 2;
  // dt cancels because the samples are evenly spaced: 2, 4, 6 give (3 + 5) / 2 = 4. A window
  // without an interval gives NAN, which the negated comparison below rejects.
  e.P = b0 > a0 ? sum / static_cast<double>(b0 - a0) : NAN;
  if (!(e.P > in.pa) || !(in.M > 0) || !(run.ch.Ag > 0)) {
    e.why_not = "a pressao media medida nao passa da ambiente, ou falta M ou Dg";
    return;
  }
  const IngredientLibrary library;
  // A return in the lambda leaves just the lambda; an empty failure text means the ideal fields
  // are filled.
  const std::string failure = failure_of([&] {
    if (e.ideal_given) {
      take_given_ideal(e);
      if (!e.why_not.empty()) throw CaseError(e.why_not);
      return;
    }
    const ProductSystem sys(reactants_of(read_formulation(e.parts, library)));
    // Area ratio 1, the exit at the throat, stands unless a case below replaces it. Diameters of
    // 30 and 10 give a ratio of 9.
    NozzleExit exit{false, 1};
    if (in.expansao == 2 && in.De > in.Dg) {
      exit = {false, (in.De / in.Dg) * (in.De / in.Dg)};
    } else if (in.expansao == 1) {
      exit = {true, in.pa};
    }
    const RocketResult r = ideal_rocket(sys, e.P, exit, false);
    if (!r.exit.computed) throw CaseError(r.exit.why_not);
    if (exit.by_pressure && !(in.pa < r.throat.state.p)) {
      throw CaseError("a pressao ambiente nao fica abaixo da pressao na garganta");
    }
    e.cstar_ideal = r.cstar;
    e.Cf_ideal = r.cf(in.pa);
    e.Isp_ideal = r.isp(in.pa);
    e.eps = r.exit.area_ratio;
    e.pe = r.exit_pressure();
    e.choke_ratio = e.P / r.throat.state.p;
  });
  if (!failure.empty()) {
    e.why_not = failure.rfind("ERRO: ", 0) == 0 ? failure.substr(6) : failure;
    return;
  }
  std::vector<double> p(static_cast<std::size_t>(run.rec.nc));
  for (int32_t i = 1; i <= run.rec.nc; ++i) p[static_cast<std::size_t>(i - 1)] = run.pc.Pm(i);
  // The throat is choked while the chamber exceeds ambient times this ratio: 100000 Pa and 1.77
  // give 177000 Pa. The whole record is searched, not just the burn window.
  const ChokedAction a = choked_action(p, run.rec.dt, in.pa * e.choke_ratio);
  e.t_choked = a.time;
  e.Pm_choked = a.integral;
  if (!(a.integral > 0)) {
    e.why_not = "a pressao medida nunca estrangula a garganta";
    return;
  }
  e.cstar_m = run.ch.Ag * a.integral / in.M;
  // The pressure integral cancels in cstar_m * Cf_m, leaving It / M, so eta_Isp does not depend on
  // the choking level.
  e.Cf_m = run.imp.It / (run.ch.Ag * a.integral);
  e.eta_cstar = e.cstar_m / e.cstar_ideal;
  e.eta_Cf = e.Cf_m / e.Cf_ideal;
  e.eta_Isp = e.eta_cstar * e.eta_Cf;
  if (run.unc.present && run.unc.has_Is && !run.unc.Is.partial() && run.unc.Is.value > 0) {
    e.has_U = true;
    // Carries over the relative uncertainty of Is, the ideal taken as exact: 2 % of Is gives 2 %
    // of eta_Isp.
    e.U_eta_Isp = e.eta_Isp * run.unc.Is.U / run.unc.Is.value;
  }
  // Set last, so every early return above leaves it untouched.
  e.present = true;
}

}  // namespace korvel
