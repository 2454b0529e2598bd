// korvel: evaluation of the static firing test of a solid-propellant rocket motor.
// Without arguments it runs in the current folder; `korvel PASTA` runs as if started in PASTA;
// several folders, or `korvel campanha LISTA`, make a campaign of them.
// The command line is parsed by CLI11; its texts, help and errors are in Portuguese.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "burnrate/burn_rate_command.h"
#include "campaign/campaign.h"
#include "core/run.h"
#include "import_command.h"
#include "run/run_folder.h"

namespace korvel {
namespace {

// clang-format off
const char kDescription[] =
    "Avalia o ensaio estatico de um motor-foguete a propelente solido.\n"
    "Sem argumento, trabalha na pasta atual; com PASTA, trabalha nela.\n";

const char kFolderContents[] =
    "A pasta deve conter:\n"
    "  entrada/param.txt               parametros da iteracao da pressao\n"
    "  entrada/korvel_dados_geral.txt  arquivo do caso e definicao automatica\n"
    "  entrada/<arquivo do caso>       dados do ensaio (17 linhas)\n"
    "  entrada/<registro>              registro da celula de carga (t F por linha)\n"
    "  resultados/                     relatorios <caso>_saida_A/B/C/H.txt e imagens\n"
    "  gnu/                            roteiros do gnuplot\n";
// clang-format on

const char kSeeHelp[] = " (korvel --help explica)";

struct CommandLine {
  RunOptions run;
  std::vector<std::string> folders;
  CampaignLine campaign;
};

int report(const std::string& message) { return report_failure(message); }

// CLI11's own labels in the help text, in Portuguese.
void portuguese_labels(CLI::App& app) {
  const auto formatter = app.get_formatter();
  formatter->label("Usage", "Uso");
  formatter->label("OPTIONS", "OPCOES");
  formatter->label("SUBCOMMAND", "SUBCOMANDO");
  formatter->label("SUBCOMMANDS", "SUBCOMANDOS");
  formatter->label("Positionals", "Argumentos");
  formatter->label("Options", "Opcoes");
  formatter->label("Subcommands", "Subcomandos");
  formatter->label("REQUIRED", "OBRIGATORIO");
  formatter->label("TEXT", "TEXTO");
  formatter->label("INT", "INTEIRO");
  formatter->label("FLOAT", "NUMERO");
  formatter->column_width(24);
}

void define_command_line(CLI::App& app, CommandLine& line) {
  app.option_defaults()->group("Opcoes");
  app.description(kDescription);
  app.footer(kFolderContents);
  app.set_help_flag("-h,--help", "mostra este texto");
  app.set_version_flag("--version", std::string("korvel ") + KORVEL_VERSION, "mostra a versao");
  app.add_flag("--timing", line.run.timing, "escreve na saida de erro o tempo de cada fase");
  app.add_option("--gnuplot", line.run.plotter.program,
                 "programa que desenha os graficos (padrao: gnuplot do PATH)")
      ->type_name("CAMINHO");
  app.add_option("--tempo-limite-grafico", line.run.plotter.time_limit,
                 "segundos que cada grafico pode levar (padrao: 300)")
      ->type_name("SEGUNDOS")
      ->check(CLI::Validator(CLI::PositiveNumber).description(""));
  app.add_option("PASTA", line.folders, "pasta do ensaio (padrao: a pasta atual); varias: campanha")
      ->type_name("");
  define_campaign(app, line.campaign);
  app.allow_extras();
  portuguese_labels(app);
}

// The parse errors CLI11 can raise here, told in Portuguese.
std::string parse_error_message(const CLI::ParseError& e) {
  if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr ||
      dynamic_cast<const CLI::ValidationError*>(&e) != nullptr)
    return "ERRO: valor invalido na linha de comando";
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr)
    return "ERRO: opcao sem o valor que pede";
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr)
    return "ERRO: falta um argumento obrigatorio";
  return "ERRO: linha de comando invalida";
}

std::string joined(const std::vector<std::string>& words) {
  std::string all;
  for (const std::string& w : words) all += (all.empty() ? "" : " ") + w;
  return all;
}

}  // namespace
}  // namespace korvel

using namespace korvel;

int main(int argc, char** argv) {
  CLI::App app{"", "korvel"};
  CommandLine line;
  define_command_line(app, line);
  ImportOptions import_options;
  const CLI::App* importar = define_import_command(app, import_options);
  BurnRateLine taxa;
  define_burn_rate_command(app, taxa);
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
    sub->group("Subcomandos");
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return report(parse_error_message(e) + kSeeHelp);
  }
  if (!app.remaining().empty())
    return report("ERRO: argumento nao reconhecido: " + joined(app.remaining()) + kSeeHelp);
  if (importar->parsed()) return run_import_command(import_options);
  if (taxa.command->parsed()) return run_burn_rate_command(taxa, line.run.plotter);
  if (is_campaign(line.campaign, line.folders))
    return run_campaign(line.campaign, line.folders, line.run);
  Run run;
  return run_in_folder(line.folders.empty() ? "" : line.folders[0], FolderRun{line.run}, run);
}
