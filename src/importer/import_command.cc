#include "importer/import_command.h"

#include <cstdio>

#include "cli/strict_command_line.h"
#include "core/errors.h"
#include "core/worker_threads.h"
#include "importer/importer.h"
#include "importer/units.h"

namespace korvel {

CLI::App* define_import_command(CLI::App& app, ImportOptions& o) {
  CLI::App* cmd = add_korvel_subcommand(
      app, "importar",
      "transforma o arquivo de uma bancada (CSV, .DAT, .eng) em uma pasta de ensaio",
      "Escreve entrada/<nome>.txt (t F [P] em s, N, Pa), entrada/<nome>_importacao.txt e cada\n"
      "um de param.txt, korvel_dados_geral.txt, entrada/<nome>_caso.txt, korvel_origem.txt,\n"
      "korvel_incerteza.txt (com --calibracao, entrada/<nome>.cal) e, com o grao,\n"
      "korvel_grao.txt que a pasta ainda nao tem; os que ja existem sao mantidos e usados. Os\n"
      "arquivos sao escritos todos ou nenhum. Nada existente e substituido sem --substituir.\n");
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
  cmd->add_option("--formula", o.formula,
                  "formulacao do propelente, \"KNO3:65,sorbitol:35\" (korvel propelente)")
      ->type_name("FORMULA");
  cmd->add_option("--formula-arquivo", o.formula_file,
                  "arquivo da formulacao, um INGREDIENTE:PORCENTO por linha")
      ->type_name("ARQ");
  cmd->add_option("--calibracao", o.calibration,
                  "converte a coluna do empuxo com a calibracao ARQ.cal (korvel calibra)")
      ->type_name("ARQ.cal");
  cmd->add_option("--incerteza-relogio", o.u_clock,
                  "incerteza padrao do intervalo entre amostras (ppm)")
      ->type_name("PPM")
      ->check(finite_number(0));
  cmd->add_option("--incerteza-massa", o.u_mass, "incerteza padrao da massa de propelente (g)")
      ->type_name("G")
      ->check(finite_number(0));
  cmd->add_option("--incerteza-carga", o.u_scale,
                  "incerteza padrao relativa da escala da celula, sem --calibracao (%)")
      ->type_name("PCT")
      ->check(finite_number(0));
  GrainOptions& g = o.grain;
  cmd->add_option_function<int32_t>(
         "--graos", [&g](const int32_t& v) { g.N = v; }, "segmentos BATES do grao")
      ->type_name("N");
  cmd->add_option_function<double>(
         "--diametro-grao", [&g](const double& v) { g.D = v; }, "diametro externo do grao D (m)")
      ->type_name("M")
      ->check(finite_number());
  cmd->add_option_function<double>(
         "--nucleo", [&g](const double& v) { g.d0 = v; }, "diametro do nucleo d0 (m)")
      ->type_name("M")
      ->check(finite_number());
  cmd->add_option_function<double>(
         "--comprimento-grao", [&g](const double& v) { g.L0 = v; },
         "comprimento de cada segmento L0 (m)")
      ->type_name("M")
      ->check(finite_number());
  cmd->add_option_function<double>(
         "--densidade", [&g](const double& v) { g.rho = v; },
         "densidade do propelente (kg/m3); sem --massa, M e a massa do grao")
      ->type_name("KG_M3")
      ->check(finite_number());
  cmd->add_option_function<int32_t>(
         "--inibidas", [&g](const int32_t& v) { g.E = v; },
         "faces inibidas em cada segmento: 0 (padrao), 1 ou 2")
      ->type_name("E");
  check_options(*cmd, [&o] { return import_options_fault(o); });
  return cmd;
}

int run_import_command(const ImportOptions& options) {
  share_allocator_arenas();
  std::string summary;
  const std::string failure = failure_of([&] { summary = import_stand_file(options); },
                                         "ERRO: memoria insuficiente para o arquivo da bancada");
  if (!failure.empty()) return report_failure(failure);
  std::fputs(summary.c_str(), stdout);
  return 0;
}

}  // namespace korvel
