/*
 * Defines the command line of the import and runs it. define_import_command binds the options to
 * the fields of an ImportOptions that the caller owns, and parsing fills them in.
 * run_import_command works on a copy, fills its gaps from a motor design when one is named, and
 * hands it to import_stand_file. The masses, the nozzle diameters and the grain's sizes are set
 * through callbacks, so a field still empty means that the option was not given, which the merging
 * of the design depends on. Failures come back as text and end the command before a summary is
 * printed.
 */
#include "importer/import_command.h"

#include <cstdio>

#include "cli/strict_command_line.h"
#include "core/errors.h"
#include "core/worker_threads.h"
#include "importer/importer.h"
#include "input/motor_design.h"
#include "input/ric_file.h"
#include "text/units.h"

namespace korvel {

// What a test cannot measure, for entrada/korvel_motor.txt and the submission files.
void define_motor_options(CLI::App* cmd, MotorOptions& mo) {
  // The callbacks below keep references to mo and to fields of m. Both must stay alive and in
  // place until the command line has been parsed.
  MotorFile& m = mo.motor;
  // Adds a numeric option whose callback stores the value times scale and sets mo.any, which tells
  // that at least one motor option was given. The checks chained to the result see the number as
  // typed, so their bounds are in the unit shown to the user, not in the stored one.
  const auto real = [cmd, &mo](const char* name, double& field, double scale, const char* what,
                               const char* unit) {
    return cmd
        ->add_option_function<double>(
            name,
            [&mo, &field, scale](const double& v) {
              field = v * scale;
              mo.any = true;
            },
            what)
        ->type_name(unit);
  };
  // The same for text, stored as typed. An option added directly to cmd, without one of these two
  // helpers, would have to set mo.any itself.
  const auto text = [cmd, &mo](const char* name, std::string& field, const char* what,
                               const char* type) {
    return cmd
        ->add_option_function<std::string>(
            name,
            [&mo, &field](const std::string& v) {
              field = v;
              mo.any = true;
            },
            what)
        ->type_name(type);
  };
  real("--diametro-motor", m.diameter, 1, "diametro do estojo do motor (mm)", "MM")
      ->check(finite_number())
      ->check(CLI::Range(1.0, 1e6));
  real("--comprimento-motor", m.length, 1, "comprimento do estojo do motor (mm)", "MM")
      ->check(finite_number())
      ->check(CLI::Range(1.0, 1e6));
  // Grams are stored as kilograms: 1500 becomes 1.5. The lower bound of 0.001 refuses a loaded
  // mass of zero.
  real("--massa-total", m.loaded_mass, 1e-3, "massa do motor carregado (g)", "G")
      ->check(finite_number())
      ->check(CLI::Range(0.001, 1e9));
  text("--retardos", m.delays, "retardos do motor: P ou 6-10-14", "D-D-D");
  text("--fabricante", m.maker, "fabricante do motor, uma palavra", "NOME");
  text("--operador", m.operador, "quem fez o ensaio", "NOME");
  text("--estojo", m.estojo, "codigo do estojo", "CODIGO");
  text("--tipo-propelente", m.tipo_propelente, "tipo de propelente, uma palavra", "TIPO");
  text("--data-ensaio", m.data_ensaio, "data do ensaio (2026-05-14)", "DATA");
  text("--hora-ensaio", m.hora_ensaio, "hora do ensaio (14:05:00)", "HORA");
  real("--altitude", m.altitude, 1,
       "altitude do local (m); sem --pressao-local, da a pressao pela atmosfera padrao", "M")
      ->check(finite_number())
      ->check(CLI::Range(0.0, 11000.0));
  // Typed in kPa and stored in Pa: 95 becomes 95000. The bounds of 1 and 200 apply to the kPa.
  real("--pressao-local", m.pressao_local, 1000,
       "pressao atmosferica do local (kPa), para as figuras ao nivel do mar", "KPA")
      ->check(finite_number())
      ->check(CLI::Range(1.0, 200.0));
  real("--temperatura", m.temperatura, 1, "temperatura do motor (C)", "C")
      ->check(finite_number())
      ->check(CLI::Range(-100.0, 200.0));
  // Unlike the loaded mass, zero is accepted here.
  real("--massa-final", m.massa_final, 1e-3, "massa do motor depois da queima (g)", "G")
      ->check(finite_number())
      ->check(CLI::Range(0.0, 1e9));
  // The one text option of this group held to a fixed list; the others take what is typed as far
  // as this function goes.
  text("--tipo-motor", m.tipo_motor, "single-use, reloadable ou hybrid", "TIPO")
      ->check(CLI::IsMember({"single-use", "reloadable", "hybrid"}));
}

namespace {

// Bounds no motor reaches: a propellant mass of 1000 t (in g), a nozzle of 10 m (in m).
constexpr double kMostMass = 1e9;
constexpr double kMostSize = 10;

}  // namespace

// Adds the subcommand to app and returns it. The callbacks and bound options hold references into
// o, so the caller must keep o alive and unmoved until parsing and the final check are over.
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
      ->type_name("NUMERO")
      ->check(finite_number());
  // Zero cannot be typed, which keeps it free to mean that no frequency was given: choose_columns
  // tests for 0 to decide whether a time column is required.
  cmd->add_option("--frequencia", o.frequency, "frequencia a escrever (Hz)")
      ->type_name("HZ")
      ->check(number_in(1, 10000000));
  cmd->add_flag("--sem-tara", o.keep_zero, "mantem o zero do arquivo");
  cmd->add_flag("--deriva", o.drift, "remove tambem a deriva linear ate depois da queima");
  cmd->add_flag("--ordenar", o.sort, "ordena pelo tempo as linhas cujo tempo volta");
  cmd->add_flag("--pressao-relativa", o.gauge_pressure, "a pressao e relativa: soma pa");
  cmd->add_flag("--inverter", o.invert,
                "troca o sinal do empuxo (celula de carga ligada ao contrario)");
  cmd->add_flag("--sem-graficos", o.no_plots, "graficos = 0 no arquivo do caso: sem graficos");
  cmd->add_flag("--substituir", o.replace, "substitui arquivos existentes");
  // Typed in grams and kept in kilograms: 250 becomes M = 0.25. The upper bound is in grams, as
  // typed. Without the option M stays empty, and a design, or the placeholder in the case file,
  // takes over.
  cmd->add_option_function<double>(
         "--massa", [&o](const double& v) { o.M = v / 1000; }, "massa de propelente M (g)")
      ->type_name("G")
      ->check(number_in(0, kMostMass, true));
  cmd->add_option_function<double>(
         "--garganta", [&o](const double& v) { o.Dg = v; }, "diametro da garganta Dg (m)")
      ->type_name("M")
      ->check(number_in(0, kMostSize, true));
  // A value here changes more than De: case_values then writes expansao = 2 unless --expansao says
  // otherwise.
  cmd->add_option_function<double>(
         "--saida", [&o](const double& v) { o.De = v; },
         "diametro de saida da tubeira De (m); com ele, expansao = 2")
      ->type_name("M")
      ->check(number_in(0, kMostSize, true));
  cmd->add_option_function<int32_t>(
         "--propelente", [&o](const int32_t& v) { o.propellant = v; },
         "conjunto de coeficientes do propelente, 0 a 3")
      ->type_name("N")
      ->check(number_in(0, 3));
  // Kept apart from its default on purpose of the draft: an empty field lets case_values choose 1
  // or 2 by whether De is known, while a typed 0 is respected.
  cmd->add_option_function<int32_t>(
         "--expansao", [&o](const int32_t& v) { o.expansao = v; },
         "0 garganta, 1 otima, 2 diametro fixo De")
      ->type_name("N")
      ->check(number_in(0, 2));
  cmd->add_option("--caso", o.caso, "nome do caso e dos arquivos (padrao: o do arquivo)")
      ->type_name("NOME");
  cmd->add_option("--titulo", o.titulo,
                  "titulo do ensaio, como aparece nos relatorios e nos graficos")
      ->type_name("TEXTO");
  cmd->add_option("--formula", o.formula,
                  "formulacao do propelente, \"KNO3:65,sorbitol:35\" (korvel propelente)")
      ->type_name("FORMULA");
  cmd->add_option("--formula-arquivo", o.formula_file,
                  "arquivo da formulacao, um INGREDIENTE:PORCENTO por linha, ou o ARQ.csv de "
                  "korvel propelente --saida (o ideal dado)")
      ->type_name("ARQ");
  cmd->add_option("--calibracao", o.calibration,
                  "converte a coluna do empuxo com a calibracao ARQ.cal (korvel calibra)")
      ->type_name("ARQ.cal");
  // The three uncertainties are bound directly and so keep the units typed (ppm, g, %). The one of
  // the mass is therefore in grams while M is in kilograms, and code that combines them has to
  // convert.
  cmd->add_option("--incerteza-relogio", o.u_clock,
                  "incerteza padrao do intervalo entre amostras (ppm)")
      ->type_name("PPM")
      ->check(number_in(0, 1e6));
  cmd->add_option("--incerteza-massa", o.u_mass, "incerteza padrao da massa de propelente (g)")
      ->type_name("G")
      ->check(number_in(0, kMostMass));
  cmd->add_option("--incerteza-carga", o.u_scale,
                  "incerteza padrao relativa da escala da celula, sem --calibracao (%)")
      ->type_name("PCT")
      ->check(number_in(0, 100));
  // g is another name for o.grain, so the callbacks still write into the caller's options after
  // this function has returned.
  GrainOptions& g = o.grain;
  cmd->add_option_function<int32_t>(
         "--graos", [&g](const int32_t& v) { g.N = v; }, "segmentos BATES do grao")
      ->type_name("N")
      ->check(finite_number());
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
      ->type_name("E")
      ->check(finite_number());
  // Each --segmento takes a single value. Without the limit, a list option could also swallow the
  // words that follow it, such as the stand file's name.
  cmd->add_option("--segmento", g.segments,
                  "um segmento do grao, D,d0,L0[,E] (m; E faces inibidas, 0 padrao), uma vez "
                  "por segmento da cabeca ao bocal, com --densidade")
      ->type_name("D,d0,L0[,E]")
      ->allow_extra_args(false);
  define_motor_options(cmd, o.motor);
  cmd->add_option("--projeto", o.projeto,
                  "arquivo de motor .ric: garganta, saida, massa e grao que as opcoes nao dao")
      ->type_name("ARQ.ric");
  // Rules that span several options need the parsed values, and o has none yet, so they are passed
  // as a callback that reads o when it is called.
  check_options(*cmd, [&o] { return import_options_fault(o); });
  return cmd;
}

namespace {

// What the design gives that the options do not: the throat, the exit, the propellant mass and
// a grain of equal BATES segments. Returns the console's lines that say so.
std::string take_from_design(const MotorDesign& d, ImportOptions& o) {
  // Collects the names of what was taken, separated by commas, for the console line: a throat and
  // a mass give "garganta, massa".
  std::string taken;
  const auto note = [&taken](const char* what) {
    taken += (taken.empty() ? "" : ", ") + std::string(what);
  };
  if (!o.Dg) {
    o.Dg = d.nozzle.throat;
    note("garganta");
  }
  // Filling De also makes case_values write expansao = 2, unless --expansao was given.
  if (!o.De) {
    o.De = d.nozzle.exit;
    note("saida");
  }
  GrainOptions& g = o.grain;
  // One grain option is enough to set the design's grain aside as a whole, so typed sizes are not
  // mixed with those of the design. With --nucleo alone, the other sizes stay empty here.
  const bool grain_given = g.N || g.D || g.d0 || g.L0 || g.rho || g.E;
  // A grain on the command line gives the mass of its own geometry.
  if (!o.M && !grain_given) {
    o.M = design_propellant_mass(d);
    note("massa");
  }
  std::string lines;
  if (!grain_given) {
    // Empty when the design's grain cannot be expressed as equal BATES segments. The mass may
    // already have been taken by then, so the console can list "massa" and still carry the warning
    // about the grain.
    if (const std::optional<Grain> grain = design_bates_grain(d)) {
      g.N = grain->N;
      g.D = grain->D;
      g.d0 = grain->d0;
      g.L0 = grain->L0;
      g.rho = grain->rho;
      g.E = grain->E;
      note("grao");
    } else {
      lines += "  AVISO: o grao do projeto nao e de segmentos BATES iguais: sem korvel_grao.txt\n";
    }
  }
  return (taken.empty()
              ? std::string("  projeto ") + o.projeto + ": nada tomado (as opcoes dao tudo)\n"
              : "  do projeto " + o.projeto + ": " + taken + "\n") +
         lines;
}

}  // namespace

// Returns 0 on success, 2 when the options contradict each other after the design is merged, and
// otherwise what report_failure returns. The options are copied because the design fills gaps in
// them and the caller's are const.
int run_import_command(const ImportOptions& given) {
  share_allocator_arenas();
  ImportOptions options = given;
  std::string design_line;
  if (!options.projeto.empty()) {
    // failure_of gives an empty text on success. The design is read before the import starts, so a
    // bad one ends the command with no case file written.
    const std::string failure = failure_of(
        [&] { design_line = take_from_design(read_motor_design(given.projeto), options); });
    if (!failure.empty()) return report_failure(failure);
    // Checked again because the merged values can break a rule that the typed options alone kept.
    const std::string fault = import_options_fault(options);
    if (!fault.empty()) {
      report_failure("ERRO: " + fault);
      return 2;
    }
  }
  std::string summary;
  const std::string failure = failure_of([&] { summary = import_stand_file(options); },
                                         "ERRO: memoria insuficiente para o arquivo da bancada");
  if (!failure.empty()) return report_failure(failure);
  // Both texts wait until the import has succeeded, so the console does not announce values taken
  // from a design for a folder that was not written.
  std::fputs(summary.c_str(), stdout);
  if (!design_line.empty()) std::fputs(design_line.c_str(), stdout);
  return 0;
}

}  // namespace korvel
