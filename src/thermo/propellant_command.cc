/*
 * Defines the propelente subcommand and runs it: the options become a formulation and a nozzle
 * exit in SI units, the rocket is solved, and the result is printed and, if asked, written as CSV.
 * Calculation runs inside one guarded block, so a failure at any step there yields a message and
 * an exit status before anything is printed. The printing and the CSV read the same Figures and
 * consult the computed flags of throat and exit, because a frozen expansion can stop before
 * either.
 */
#include "thermo/propellant_command.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/strict_command_line.h"
#include "core/errors.h"
#include "core/message_text.h"
#include "core/output.h"
#include "core/read_file.h"
#include "text/csv.h"
#include "text/number_format.h"
#include "thermo/ingredients.h"
#include "thermo/rocket.h"

namespace korvel {

namespace {

std::string shown(double x, int digits) { return plain_number(x, digits); }

// The parts point into the IngredientLibrary they were read from, so a Figures must not be used
// after that library is gone. Pressures are kept in Pa.
struct Figures {
  std::vector<FormulationPart> parts;
  RocketResult r;
  double rho = 0;
  double pa = 0;
};

void print(const PropellantLine& line, const Figures& f, const ProductSystem& sys) {
  std::string head = "korvel propelente:";
  for (const FormulationPart& p : f.parts) {
    // The comma is left out after the last part, recognised by its address; this works because the
    // loop takes references and not copies.
    head += " " + shown_text(p.ingredient->name) + " " + shown(p.percent, 6) + " %" +
            (&p == &f.parts.back() ? "" : ",");
  }
  head += line.congelado ? "; expansao congelada" : "; equilibrio deslocado na expansao";
  std::printf("%s\n", head.c_str());
  const EquilibriumState& c = f.r.chamber.state;
  // The gamma follows the kind of expansion chosen. write_csv makes the same choice, and the two
  // must change together or the console and the file would disagree.
  const double gamma = line.congelado ? c.gamma_frozen : c.gamma_s;
  std::printf("  camara a %s MPa: T0 = %s K, M = %s g/mol, gamma = %s\n",
              shown(c.p / 1e6, 6).c_str(), shown(c.t, 5).c_str(), shown(c.molar_mass(), 5).c_str(),
              shown(gamma, 5).c_str());
  if (f.r.throat.computed) {
    std::printf("  c* = %s m/s, densidade = %s kg/m3\n", shown(f.r.cstar, 5).c_str(),
                shown(f.rho, 5).c_str());
  } else {
    std::printf("  c* nao calculado: %s; densidade = %s kg/m3\n", f.r.throat.why_not.c_str(),
                shown(f.rho, 5).c_str());
  }
  if (f.r.exit.computed) {
    std::printf("  bocal: expansao %s, pe = %s MPa; pa = %s kPa (bocal cheio)\n",
                shown(f.r.exit.area_ratio, 5).c_str(), shown(f.r.exit_pressure() / 1e6, 5).c_str(),
                shown(f.pa / 1e3, 6).c_str());
    std::printf("  Cf = %s, Cf no vacuo = %s; Isp = %s s, Isp no vacuo = %s s\n",
                shown(f.r.cf(f.pa), 5).c_str(), shown(f.r.cf_vacuum, 5).c_str(),
                shown(f.r.isp(f.pa) / kStandardGravity, 5).c_str(),
                shown(f.r.isp_vacuum / kStandardGravity, 5).c_str());
  } else if (f.r.throat.computed) {
    // Reached only with the throat found; if it was not, the c* line has already given the reason,
    // which ideal_rocket copies to the exit.
    std::printf("  saida do bocal nao calculada: %s\n", f.r.exit.why_not.c_str());
  }
  std::vector<std::pair<double, std::size_t>> main;
  for (std::size_t j = 0; j < sys.species.size(); ++j) {
    // Species below half a percent by mole are left out of the console list.
    const double x = c.mole_fraction(j);
    if (x >= 0.005) main.emplace_back(x, j);
  }
  // Pairs compare by fraction first, so the largest comes first; equal fractions fall back on the
  // species index, higher first.
  std::sort(main.begin(), main.end(), [](const auto& a, const auto& b) { return a > b; });
  std::string products = "  produtos principais na camara (fracao molar):";
  for (const auto& [x, j] : main) products += " " + sys.species[j]->name + " " + shown(x, 4);
  std::printf("%s\n", products.c_str());
}

// Names and units must match the table that read_ideal_file checks, or the file will be refused on
// import. Rows that could not be computed are omitted rather than written as zero, and a file
// without cstar is refused there too.
void write_csv(const std::string& path, const PropellantLine& line, const Figures& f) {
  Output out = Output::file(path);
  const auto row = [&out](const std::string& name, double value, const std::string& unit) {
    out.write_block(csv_record({name, csv_number(value), unit}));
  };
  out.write_block(csv_record({"grandeza", "valor", "unidade"}));
  const EquilibriumState& c = f.r.chamber.state;
  row("T0", c.t, "K");
  row("M", c.molar_mass(), "g/mol");
  row("gamma", line.congelado ? c.gamma_frozen : c.gamma_s, "");
  if (f.r.throat.computed) row("cstar", f.r.cstar, "m/s");
  if (f.r.exit.computed) {
    row("Cf", f.r.cf(f.pa), "");
    row("Cf_vacuo", f.r.cf_vacuum, "");
    row("Isp", f.r.isp(f.pa) / kStandardGravity, "s");
    row("Isp_vacuo", f.r.isp_vacuum / kStandardGravity, "s");
    row("pe", f.r.exit_pressure() / 1e6, "MPa");
  }
  row("rho", f.rho, "kg/m3");
  out.close();
}

}  // namespace

void define_propellant_command(CLI::App& app, PropellantLine& line) {
  line.command = add_korvel_subcommand(
      app, "propelente",
      "desempenho ideal de uma formulacao pelo equilibrio quimico (T0, M, gamma, c*, Cf, Isp)",
      "Cada INGREDIENTE:PORCENTO da a fracao em massa de um ingrediente da biblioteca (KNO3,\n"
      "sorbitol, dextrose, dextrose_mono, sucrose, erythritol, xylitol, AP, HTPB, Al, Fe2O3, S,\n"
      "C, epoxy, KClO4; maiusculas nao importam; apelidos em portugues). As porcentagens somam\n"
      "100. Sem --expansao nem --pressao-saida, o bocal expande ate a pressao ambiente --pa.\n");
  CLI::App* cmd = line.command;
  cmd->add_option("INGREDIENTE:PORCENTO", line.parts, "a formulacao")->required()->type_name("");
  cmd->add_option("--pressao", line.pressao,
                  "pressao da camara em MPa (padrao: 6.894757, 1000 psi)")
      ->type_name("MPa")
      ->check(CLI::Validator(CLI::PositiveNumber).description(""));
  CLI::Option* eps = cmd->add_option("--expansao", line.expansao, "razao de areas Ae/At do bocal")
                         ->type_name("EPS")
                         ->check(finite_number(1));
  CLI::Option* pe =
      cmd->add_option("--pressao-saida", line.pressao_saida, "pressao na saida do bocal em MPa")
          ->type_name("MPa")
          ->check(CLI::Validator(CLI::PositiveNumber).description(""));
  // The two options are exclusive, so run_propellant_command can test the area ratio first without
  // hiding a given exit pressure.
  eps->excludes(pe);
  cmd->add_option("--pa", line.pa, "pressao ambiente em kPa (padrao: 101.325)")
      ->type_name("kPa")
      ->check(finite_number(0));
  cmd->add_flag("--congelado", line.congelado,
                "expansao com a composicao da camara (padrao: equilibrio deslocado)");
  cmd->add_option("--saida", line.saida, "escreve as grandezas em ARQ.csv (grandeza,valor,unidade)")
      ->type_name("ARQ.csv");
  cmd->add_option("--ingredientes", line.ingredientes,
                  "arquivo de ingredientes do usuario, na forma da biblioteca")
      ->type_name("ARQ");
}

int run_propellant_command(const PropellantLine& line) {
  // Declared before the figures, and outside the guarded block, because the parts point into it
  // until the printing and writing are done.
  IngredientLibrary library;
  Figures f;
  std::unique_ptr<ProductSystem> sys;
  bool refused_input = false;
  const std::string failure = failure_of([&] {
    if (!line.ingredientes.empty())
      library.add_file(read_file(line.ingredientes), line.ingredientes);
    // From here on a failure counts as refused input (status 2); before it, as an unusable
    // ingredient file (status 1).
    refused_input = true;
    f.parts = read_formulation(line.parts, library);
    f.rho = mixture_density(f.parts);
    f.pa = line.pa * 1e3;
    sys = std::make_unique<ProductSystem>(reactants_of(f.parts));
    NozzleExit exit;
    if (line.expansao > 0) {
      exit = {false, line.expansao};
    } else {
      // With neither option given, the nozzle expands to the ambient pressure: the default 101.325
      // kPa becomes 101325 Pa. An ambient of 0 is then refused by ideal_rocket, which needs a
      // positive exit pressure.
      exit = {true, line.pressao_saida > 0 ? line.pressao_saida * 1e6 : f.pa};
    }
    // Checked before the costly solution. ideal_rocket applies the stricter rule, that the exit
    // pressure lies below the throat's.
    if (exit.by_pressure && exit.value >= line.pressao * 1e6)
      throw CaseError("ERRO: a pressao de saida deve ficar abaixo da pressao da camara");
    f.r = ideal_rocket(*sys, line.pressao * 1e6, exit, line.congelado);
  });
  if (!failure.empty()) {
    report_failure(failure);
    // A file that cannot be read fails with 1; a formulation or figures refused, with 2.
    return refused_input ? kCommandLineRefused : 1;
  }
  print(line, f, *sys);
  if (!line.saida.empty()) {
    // The console report is already out, so a failed write changes the exit status but does not
    // lose the results.
    const std::string written = failure_of([&] { write_csv(line.saida, line, f); });
    if (!written.empty()) return report_failure(written);
  }
  return 0;
}

}  // namespace korvel
