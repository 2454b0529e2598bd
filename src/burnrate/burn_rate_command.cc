/*
 * Enters the given folders one after another, reduces the firing found in each and, when there are
 * several, fits the successful ones together. A folder's results stay in its Outcome, which the
 * pooling step later reads through pointers. The process's working folder is shared state: the
 * reduction works in the current folder, so reduce_folder moves in first and moves back before the
 * next one. Ordinary failures travel as message strings that end on standard error and lower the
 * exit status; a CaseError for a lost starting folder stops the run.
 */
#include "burnrate/burn_rate_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <list>
#include <set>

#include "burnrate/burn_rate.h"
#include "burnrate/burn_rate_plot.h"
#include "burnrate/burn_rate_report.h"
#include "burnrate/law_check.h"
#include "cli/strict_command_line.h"
#include "core/errors.h"
#include "core/platform.h"
#include "input/read_inputs.h"
#include "model/equilibrium_set.h"
#include "text/number_format.h"
#include "thermo/firing_efficiency.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

void say(const std::string& text) { std::printf("%s\n", text.c_str()); }

// Standard output is flushed first so that, when both streams reach the same terminal or log, a
// warning lands after the lines it follows from.
void warn(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::string shown(double x, int digits) { return plain_number(x, digits); }

// The fit keeps its pressure limits in Pa while a belongs to P in MPa, hence the division here: a
// p_min of 2.5e6 is shown as 2.5.
std::string law_line(const std::string& method, const LawFit& f) {
  return "  " + method + ": a = " + shown(f.a, 4) + " mm/s, n = " + shown(f.n, 4) +
         " (P em MPa), de " + shown(f.p_min / 1e6, 4) + " a " + shown(f.p_max / 1e6, 4) + " MPa, " +
         std::to_string(f.points) + " pontos, r2 = " + shown(f.r2, 4);
}

// One folder: its law, or the line that says why there is none.
struct Outcome {
  std::string folder;
  // Set true after the reduction has succeeded and the starting folder is current again; combine
  // takes its firings by this flag.
  bool done = false;
  FiringResult result;
  LawCheck check;
};

// What the firing tells of its law: the window's Kn and P, u(n) as the data support it, the law
// run forward.
std::string check_lines(const LawCheck& c) {
  return "  janela estavel: Kn de " + shown(c.Kn_min, 4) + " a " + shown(c.Kn_max, 4) + ", P de " +
         shown(c.P_min / 1e6, 4) + " a " + shown(c.P_max / 1e6, 4) +
         " MPa; a variacao de Kn explica " + shown(100 * c.explained, 3) +
         " % da de P\n  u(n) = " + shown(c.u_n, 3) +
         " (residuos correlacionados: " + shown(c.u_n_fit, 3) + ", " + shown(c.effective, 3) +
         " amostras independentes; pela variacao de Kn: " + shown(c.u_n_Kn, 3) +
         ", com n = " + shown(c.n_Kn, 4) + "); a lei simulada difere da pressao medida em " +
         shown(c.forward_rms, 3) + " % de Pmax (RMS)";
}

// Reduces the firing of the working folder and writes its files; returns the failure's
// message, or "" when the law was written.
std::string reduce_here(Outcome& o, const std::string& prefix, const PlotterOptions& plotter) {
  // The order inside matters: the inputs are known once reduce_firing returns, the refused
  // propellant set is caught before write_firing_files runs, and check_law needs the finished
  // result. A failure ends the function just below, so the rest can rely on o.result being filled.
  const std::string failure = failure_of([&o] {
    o.result = reduce_firing();
    if (o.result.firing.in.propellant == kEquilibriumPropellant) {
      throw CaseError(
          "ERRO: korvel taxa nao usa o propellant 4 (o conjunto da formulacao): use 0 a 3 no "
          "arquivo do caso");
    }
    o.check = check_law(o.result);
    write_firing_files(o.result, o.check);
  });
  if (!failure.empty()) return failure;
  const FiringResult& r = o.result;
  say("korvel taxa: " + o.folder +
      ": lei de queima em resultados/ (_taxa.txt, _taxa.csv, _taxa_lei.csv, propelente.yaml)");
  say(law_line("metodo de c*", r.cstar.fit));
  say("  fecho da alma " + shown(r.cstar.closure, 5) + " %, c* = " + shown(r.cstar.cstar, 4) +
      " m/s; metodo da media: rmed = " + shown(1000 * r.average.rmed, 4) +
      " mm/s a Pmed = " + shown(r.average.Pmed / 1e6, 4) + " MPa");
  say(check_lines(o.check));
  // An undetermined exponent is a warning, not a failure: the function can still return "", so the
  // firing stays available to the pooled law, where other throats can supply what this one lacks.
  if (!o.check.determined()) {
    std::string why;
    for (const std::string& w : o.check.reasons) why += (why.empty() ? "" : "; ") + w;
    warn(prefix + "AVISO: n nao determinado por este ensaio: " + why +
         ". Ensaios do mesmo propelente em gargantas diferentes o determinam (korvel taxa PASTA1 "
         "PASTA2 ..., metodo da media); propelente.yaml guarda esta lei so como comentario");
  }
  // With the firing's formulation, its c* against the ideal at the mean pressure.
  double ideal = NAN;
  // The firing's files are already written here, yet a failure still returns its message, so the
  // folder counts as failed and stays out of the pooled law. A value that is not finite, without a
  // message, skips the comparison with the ideal.
  const std::string bad = failure_of([&] { ideal = formulation_cstar(r.average.Pmed); });
  if (!bad.empty()) return bad;
  const bool given = std::isfinite(ideal) && ideal_file_given();
  if (given) {
    say("  c* do ideal dado (entrada/korvel_ideal.csv, na pressao daquele arquivo, nao a Pmed) = " +
        shown(ideal, 4) + " m/s; c* / c* ideal = " + shown(r.cstar.cstar / ideal, 4));
  } else if (std::isfinite(ideal)) {
    say("  c* ideal da formulacao a Pmed = " + shown(ideal, 4) + " m/s (equilibrio deslocado); " +
        "c* / c* ideal = " + shown(r.cstar.cstar / ideal, 4));
  }
  if (std::isfinite(ideal)) {
    // Written as a negated range so that a NaN ratio warns too. A measured 1230 m/s against an
    // ideal 1500 gives 0.82 and passes; 1170 gives 0.78 and warns.
    if (!(r.cstar.cstar / ideal > 0.8 && r.cstar.cstar / ideal < 1.02)) {
      warn(prefix + "AVISO: o c* medido e " + shown(r.cstar.cstar / ideal, 4) +
           (given ? " do ideal dado" : " do ideal da formulacao") +
           ", fora de 0,8 a 1,02: verifique a massa M, a garganta Dg e a "
           "pressao (absoluta, em Pa)");
    }
  }
  if (closure_off(r.cstar)) {
    warn(prefix + "AVISO: o fecho da alma e de " + shown(r.cstar.closure, 4) +
         " %, mais de 20 % longe de 100 %: verifique a massa de propelente M e as dimensoes do "
         "grao");
  }
  const std::string plot = draw_firing_plot(r, plotter);
  if (!plot.empty()) warn(prefix + plot);
  return "";
}

// Does one folder's work between entering it and returning. Errors are reported here, not
// returned; the caller learns of them from o.done, which keeps its initial false on the early
// exits.
void reduce_folder(Outcome& o, bool several, const PlotterOptions& plotter) {
  const std::string prefix = several ? "pasta " + o.folder + ": " : "";
  std::error_code ec;
  const fs::path back = fs::current_path(ec);
  // current_path returns nothing in this form, so the comma expression makes the move and then
  // tests ec. If the starting folder could not be read, the move is not tried, since there would
  // be no way back.
  if (ec || (fs::current_path(o.folder, ec), ec)) {
    warn("ERRO: pasta " + o.folder + ": " + system_cause(ec.value()));
    return;
  }
  if (const std::string fault = not_a_case_folder(o.folder); !fault.empty()) {
    warn(fault);
    fs::current_path(back, ec);
    if (ec) throw CaseError("ERRO: nao foi possivel voltar a pasta " + back.string());
    return;
  }
  const std::string failure = reduce_here(o, prefix, plotter);
  fs::current_path(back, ec);
  // Folder arguments may be relative, and from the wrong place the next one would name something
  // else; the exception ends the run instead of letting the loop go on.
  if (ec) throw CaseError("ERRO: nao foi possivel voltar a pasta " + back.string());
  o.done = failure.empty();
  if (!o.done) warn(prefix + failure);
}

// The folder named twice, or "" when every one is named once.
std::string repeated(const std::vector<std::string>& folders) {
  std::set<fs::path> seen;
  for (const std::string& f : folders) {
    std::error_code error;
    // Two spellings of one folder, such as a and ./a, compare equal once links and dots are
    // resolved. If the file system cannot answer, the tidied text of the absolute path is compared
    // instead.
    fs::path p = fs::weakly_canonical(fs_path(f), error);
    if (error) p = fs::absolute(fs_path(f), error).lexically_normal();
    if (!seen.insert(p).second) return f;
  }
  return {};
}

// What differs between the firings that would be pooled: "" when they share their density
// (within 0.1 %) and their propellant set.
std::string mixture(const std::vector<const FiringResult*>& results) {
  double rho_min = results.front()->firing.grain.rho, rho_max = rho_min;
  std::set<int32_t> sets;
  for (const FiringResult* r : results) {
    rho_min = std::fmin(rho_min, r->firing.grain.rho);
    rho_max = std::fmax(rho_max, r->firing.grain.rho);
    sets.insert(r->firing.in.propellant);
  }
  std::string what;
  // fmin and fmax pass over NaN, so the comparison meets one only if no density is a number, and
  // the negation then reports it. From 1750 kg/m3 the limit is 1751.75: 1751 pools, 1752 does not.
  if (!(rho_max <= 1.001 * rho_min))
    what = "densidades de " + shown(rho_min, 6) + " a " + shown(rho_max, 6) + " kg/m3";
  if (sets.size() > 1) {
    if (!what.empty()) what += " e ";
    what += "conjuntos de propelente";
    const char* gap = " ";
    for (int32_t p : sets) {
      what.append(gap).append(std::to_string(p));
      gap = ", ";
    }
  }
  return what;
}

// The law of the firings that gave one, with its files; false when they cannot be written or
// are not pooled.
bool combine(const std::list<Outcome>& outcomes, const std::string& saida, bool misturar,
             const PlotterOptions& plotter) {
  std::vector<NamedFiring> firings;
  std::vector<const FiringResult*> results;
  std::vector<std::string> failed;
  for (const Outcome& o : outcomes) {
    if (o.done) {
      firings.push_back({o.folder, &o.result, &o.check});
      results.push_back(&o.result);
    } else {
      failed.push_back(o.folder);
    }
  }
  // With several folders given, fewer than two laws means at least one folder failed, and the
  // caller's status already holds that; true here adds no second failure.
  if (firings.size() < 2) {
    warn(
        "AVISO: menos de dois ensaios deram a lei: taxa.txt, taxa_lei.csv e propelente.yaml "
        "nao foram escritos");
    return true;
  }
  if (const std::string what = mixture(results); !what.empty()) {
    if (!misturar) {
      warn("ERRO: os ensaios tem " + what +
           ": nao sao o mesmo propelente, e taxa.txt, taxa_lei.csv e propelente.yaml nao foram "
           "escritos (--misturar os reune mesmo assim)");
      return false;
    }
    warn("AVISO: ensaios com " + what +
         " reunidos por --misturar: a lei e a densidade media sao de uma mistura que nenhum "
         "ensaio tem");
  }
  const CombinedLaw law = combine_firings(results);
  try {
    write_combined_files(firings, law, failed, saida);
  } catch (const FileError& e) {
    warn(e.what());
    return false;
  }
  say("korvel taxa: " + std::to_string(firings.size()) + " ensaios: " + path_in(saida, "taxa.txt") +
      ", " + path_in(saida, "taxa_lei.csv") + ", " + path_in(saida, "propelente.yaml"));
  say(law_line("metodo de c* (pontos estaveis reunidos)", law.pooled));
  // Having no average law is an accepted outcome: the pooled c* law is still reported and the
  // result stays true.
  if (law.average_found) {
    say(law_line("metodo da media", law.average));
  } else {
    say("  " + no_average_law(law));
  }
  const std::string plot = draw_combined_plot(firings, law, saida, plotter);
  if (!plot.empty()) warn(plot);
  return true;
}

}  // namespace

// The options keep references to the fields of line, so line must outlive the parsing of app.
void define_burn_rate_command(CLI::App& app, BurnRateLine& line) {
  line.command = add_korvel_subcommand(
      app, "taxa", "lei de queima r = a P^n do propelente a partir da pressao medida e do grao",
      "Cada PASTA precisa da pressao medida (terceiro numero de cada linha do registro, Pa\n"
      "absoluta) e do arquivo do grao entrada/korvel_grao.txt. Escreve em resultados/\n"
      "<caso>_taxa.txt, <caso>_taxa.csv, <caso>_taxa_lei.csv, propelente.yaml e <caso>_taxa.png;\n"
      "com varias pastas, tambem taxa.txt, taxa_lei.csv, propelente.yaml e taxa.png na pasta\n"
      "atual ou em --saida. Os graficos: korvel --gnuplot CAMINHO --tempo-limite-grafico\n"
      "SEGUNDOS taxa ... (as opcoes de korvel antes de taxa).\n");
  CLI::App* cmd = line.command;
  cmd->add_option("PASTA", line.folders, "pastas dos ensaios")->required()->type_name("");
  cmd->add_option("--saida", line.saida,
                  "pasta de taxa.txt, taxa_lei.csv e propelente.yaml (padrao: a atual)")
      ->type_name("PASTA");
  cmd->add_flag("--misturar", line.misturar,
                "reune ensaios de densidades ou conjuntos de propelente diferentes (com AVISO)");
}

int run_burn_rate_command(const BurnRateLine& line, const PlotterOptions& plotter_given) {
  std::error_code ec;
  // The output folder must exist beforehand, as it is not created here. The overload with ec makes
  // a failed query count as missing instead of throwing.
  if (!line.saida.empty() && !fs::is_directory(line.saida, ec)) {
    warn("ERRO: pasta de saida " + line.saida + ": nao existe");
    return 1;
  }
  // A plotter named by a relative path is found from the folder the command was started in.
  PlotterOptions plotter = plotter_given;
  plotter.program = program_from_here(plotter.program);
  if (const std::string twice = repeated(line.folders); !twice.empty()) {
    warn("ERRO: a pasta " + twice + " aparece mais de uma vez em korvel taxa");
    return 1;
  }
  const bool several = line.folders.size() > 1;
  std::list<Outcome> outcomes;  // stable addresses for the combined law
  bool all = true;
  try {
    for (const std::string& folder : line.folders) {
      outcomes.emplace_back();
      outcomes.back().folder = folder;
      reduce_folder(outcomes.back(), several, plotter);
      all = all && outcomes.back().done;
    }
  } catch (const CaseError& e) {
    warn(e.what());
    return 1;
  }
  if (!several) return all ? 0 : 1;
  // combine stands on the left of && so that it runs even when a folder has failed and all is
  // already false.
  all = combine(outcomes, line.saida, line.misturar, plotter) && all;
  std::size_t done = 0;
  std::string failed;
  for (const Outcome& o : outcomes) {
    if (o.done) {
      ++done;
    } else {
      failed += (failed.empty() ? "" : ", ") + o.folder;
    }
  }
  say("Taxa: " + std::to_string(done) + " de " + std::to_string(outcomes.size()) +
      " pastas completas" + (failed.empty() ? "" : "; falhou: " + failed));
  return all ? 0 : 1;
}

}  // namespace korvel
