#include "importer/import_command.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "core/errors.h"
#include "core/worker_threads.h"
#include "importer/importer.h"
#include "importer/units.h"

namespace korvel {

CLI::App* define_import_command(CLI::App& app, ImportOptions& o) {
  CLI::App* cmd = app.add_subcommand(
      "importar", "transforma o arquivo de uma bancada (CSV, .DAT, .eng) em uma pasta de ensaio");
  cmd->option_defaults()->group("Opcoes");
  cmd->set_help_flag("-h,--help", "mostra este texto");
  cmd->footer(
      "Escreve entrada/<nome>.txt (t F [P] em s, N, Pa), entrada/<nome>_importacao.txt e cada\n"
      "um de param.txt, korvel_dados_geral.txt e entrada/<nome>_caso.txt que a pasta ainda nao\n"
      "tem; os que ja existem sao mantidos e usados. Os arquivos sao escritos todos ou nenhum.\n"
      "Nada existente e substituido sem --substituir.\n");
  cmd->add_option("ARQUIVO", o.file, "arquivo da bancada")->required()->type_name("");
  cmd->add_option("--pasta", o.folder, "pasta do ensaio (padrao: a pasta atual)")
      ->type_name("PASTA");
  cmd->add_option("--tempo", o.time_column, "coluna do tempo: nome ou numero (1, 2, ...)")
      ->type_name("COLUNA");
  cmd->add_option("--empuxo", o.force_column, "coluna do empuxo: nome ou numero")
      ->type_name("COLUNA");
  cmd->add_option("--pressao", o.pressure_column, "coluna da pressao: nome ou numero")
      ->type_name("COLUNA");
  cmd->add_option("--arquivo-pressao", o.pressure_file,
                  "pressao de outro arquivo, com sua coluna de tempo")
      ->type_name("ARQUIVO");
  cmd->add_option("--unidade-tempo", o.time_unit,
                  unit_names(Quantity::time, " ou ") + " (vence o cabecalho)")
      ->type_name("UNIDADE");
  cmd->add_option("--unidade-empuxo", o.force_unit, unit_names(Quantity::force, " ou "))
      ->type_name("UNIDADE");
  cmd->add_option("--unidade-pressao", o.pressure_unit, unit_names(Quantity::pressure, " ou "))
      ->type_name("UNIDADE");
  cmd->add_option_function<double>(
         "--fator", [&o](const double& v) { o.counts_factor = v; },
         "N por contagem de uma coluna de contagens brutas")
      ->type_name("NUMERO");
  cmd->add_option("--frequencia", o.frequency, "frequencia a escrever (Hz)")
      ->type_name("HZ")
      ->check(CLI::Range(1, 10000000));
  cmd->add_flag("--sem-tara", o.keep_zero, "mantem o zero do arquivo");
  cmd->add_flag("--deriva", o.drift, "remove tambem a deriva linear ate depois da queima");
  cmd->add_flag("--ordenar", o.sort, "ordena pelo tempo as linhas cujo tempo volta");
  cmd->add_flag("--pressao-relativa", o.gauge_pressure, "a pressao e relativa: soma pa");
  cmd->add_flag("--inverter", o.invert,
                "troca o sinal do empuxo (celula de carga ligada ao contrario)");
  cmd->add_flag("--sem-graficos", o.no_plots, "graficos = 0 no arquivo do caso: sem graficos");
  cmd->add_flag("--substituir", o.replace, "substitui arquivos existentes");
  cmd->add_option_function<double>(
         "--massa", [&o](const double& v) { o.M = v / 1000; }, "massa de propelente M (g)")
      ->type_name("G");
  cmd->add_option_function<double>(
         "--garganta", [&o](const double& v) { o.Dg = v; }, "diametro da garganta Dg (m)")
      ->type_name("M");
  cmd->add_option_function<double>(
         "--saida", [&o](const double& v) { o.De = v; },
         "diametro de saida da tubeira De (m); com ele, expansao = 2")
      ->type_name("M");
  cmd->add_option_function<int32_t>(
         "--propelente", [&o](const int32_t& v) { o.propellant = v; },
         "conjunto de coeficientes do propelente, 0 a 3")
      ->type_name("N")
      ->check(CLI::Range(0, 3));
  cmd->add_option_function<int32_t>(
         "--expansao", [&o](const int32_t& v) { o.expansao = v; },
         "0 garganta, 1 otima, 2 diametro fixo De")
      ->type_name("N")
      ->check(CLI::Range(0, 2));
  cmd->add_option("--caso", o.caso, "nome do caso e dos arquivos (padrao: o do arquivo)")
      ->type_name("NOME");
  cmd->add_option("--titulo", o.titulo,
                  "titulo do ensaio (_ ^ @ & ~ { } recebem \\ antes, para os graficos)")
      ->type_name("TEXTO");
  return cmd;
}

int run_import_command(const ImportOptions& options) {
  share_allocator_arenas();
  try {
    const std::string summary = import_stand_file(options);
    std::fputs(summary.c_str(), stdout);
    return 0;
  } catch (const FileError& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "ERRO: memoria insuficiente para o arquivo da bancada\n");
  } catch (const std::length_error&) {
    std::fprintf(stderr, "ERRO: memoria insuficiente para o arquivo da bancada\n");
  }
  return 1;
}

}  // namespace korvel
