// korvel: evaluation of the static firing test of a solid-propellant rocket motor.
// Without arguments it runs in the current folder; `korvel PASTA` runs as if started in PASTA;
// several folders, or `korvel campanha LISTA`, make a campaign of them; `korvel importar
// ARQUIVO` makes a case folder of a stand file. The command line is parsed by CLI11, strictly
// (cli/strict_command_line.h); its texts, help and errors are in Portuguese.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "burnrate/burn_rate_command.h"
#include "calibration/calibrate_command.h"
#include "campaign/campaign.h"
#include "cli/strict_command_line.h"
#include "core/interruption.h"
#include "core/platform.h"
#include "core/run.h"
#include "design/design_command.h"
#include "importer/import_command.h"
#include "run/run_folder.h"
#include "thermo/propellant_command.h"

namespace korvel {
namespace {

// clang-format off
const char kDescription[] =
    "Avalia o ensaio estatico de um motor-foguete a propelente solido.\n"
    "Sem argumento, trabalha na pasta atual; com PASTA, trabalha nela.\n";

// Printed only as the footer of the help; main does not check the folder against it.
const char kFolderContents[] =
    "A pasta deve conter:\n"
    "  entrada/param.txt               parametros da iteracao da pressao\n"
    "  entrada/korvel_dados_geral.txt  arquivo do caso e definicao automatica\n"
    "  entrada/<arquivo do caso>       dados do ensaio (17 linhas)\n"
    "  entrada/<registro>              registro da celula de carga (t F por linha)\n"
    "  resultados/                     relatorios <caso>_saida_A/B/C/H.txt e imagens\n"
    "  gnu/                            roteiros do gnuplot\n";
// clang-format on

struct CommandLine {
  // Filled by the top-level options. main passes it whole to the design, campaign and
  // single-folder runs and only its plotter to the burn-rate command; import, calibrate and
  // propellant take none of it.
  RunOptions run;
  std::vector<std::string> folders;
  CampaignLine campaign;
  ImportOptions import;
  // Null until define_command_line stores the subcommand here. main calls parsed() on it without a
  // test, so the definition has to come first; the same holds for calibra.
  CLI::App* importar = nullptr;
  CalibrateOptions calibrate;
  CLI::App* calibra = nullptr;
  BurnRateLine taxa;
  DesignLine projeto;
  PropellantLine propelente;
};

// Binds the options to the fields of line by reference: CLI11 writes the values there while
// parsing, so line must stay alive and in place until the parse has ended.
void define_command_line(CLI::App& app, CommandLine& line) {
  // CLI11 copies these defaults into an option when it is added, so the group has to be set before
  // the options below.
  app.option_defaults()->group("Opcoes");
  app.description(kDescription);
  app.footer(kFolderContents);
  app.set_help_flag("-h,--help", "mostra este texto");
  app.set_version_flag("--version", std::string("korvel ") + KORVEL_VERSION, "mostra a versao");
  app.add_flag("--timing", line.run.timing, "escreve na saida de erro o tempo de cada fase");
  app.add_flag("--sem-html", line.run.sem_html,
               "nao escreve o relatorio HTML (nem a pagina da campanha)");
  app.add_flag("--sem-submissao", line.run.sem_submissao,
               "nao escreve a pasta resultados/submissao/ (.eng, .rse, .DAT, ficha, manifesto)");
  app.add_option("--gnuplot", line.run.plotter.program,
                 "programa que desenha os graficos (padrao: gnuplot do PATH)")
      ->type_name("CAMINHO");
  app.add_option("--tempo-limite-grafico", line.run.plotter.time_limit,
                 "segundos que cada grafico pode levar (padrao: 300)")
      ->type_name("SEGUNDOS")
      ->check(number_in(0, 1e6, true));
  // A name without dashes makes this a positional argument, and the vector behind it lets it take
  // more than one folder.
  app.add_option("PASTA", line.folders, "pasta do ensaio (padrao: a pasta atual); varias: campanha")
      ->type_name("");
  define_campaign(app, line.campaign);
  line.importar = define_import_command(app, line.import);
  line.calibra = define_calibrate_command(app, line.calibrate);
  define_burn_rate_command(app, line.taxa);
  define_design_command(app, line.projeto);
  define_propellant_command(app, line.propelente);
  // Given a filter, get_subcommands returns the declared subcommands; without one it returns those
  // parsed, which would be none yet. The loop has to follow the define_ calls, or a later
  // subcommand would miss the group.
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
    sub->group("Subcomandos");
  portuguese_help(app);
}

}  // namespace
}  // namespace korvel

using namespace korvel;

int main(int argc, char** argv) {
  prepare_console();
  install_interruption_handler();  // an interrupted run removes its hidden files
  CLI::App app{"", "korvel"};
  CommandLine line;
  define_command_line(app, line);
  // A negative status means carry on. Zero or more is the exit status, so 0 also ends the program
  // here, before a command runs.
  if (const int status = parse_strictly(app, argc, argv); status >= 0) return status;
  // The subcommands are tested before the folders, and the first one found parsed supplies the
  // exit status.
  if (line.importar->parsed()) return run_import_command(line.import);
  if (line.calibra->parsed()) return run_calibrate_command(line.calibrate);
  if (line.taxa.command->parsed()) return run_burn_rate_command(line.taxa, line.run.plotter);
  if (line.projeto.command->parsed()) return run_design_command(line.projeto, line.run);
  if (line.propelente.command->parsed()) return run_propellant_command(line.propelente);
  if (is_campaign(line.campaign, line.folders))
    return run_campaign(line.campaign, line.folders, line.run);
  Run run;
  FolderRun how{line.run};
  how.finished_line = true;
  // Only the first folder is used on this path. The test for an empty list has to come first,
  // since folders[0] of an empty vector is undefined.
  return run_in_folder(line.folders.empty() ? "" : line.folders[0], how, run);
}
