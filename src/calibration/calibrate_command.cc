/*
 * Turns a points file into a .cal and a text report beside it. Parsing fills the options; the run
 * then settles both output paths, refuses unusable ones before any point is read, and passes the
 * points through reader, fit and report in that order. Both outputs go into one FileSet, and the
 * console text is printed only after its commit has gone through without a failure.
 */
#include "calibration/calibrate_command.h"

#include <cstdio>
#include <filesystem>

#include "calibration/calibration_fit.h"
#include "calibration/calibration_points.h"
#include "calibration/calibration_report.h"
#include "cli/strict_command_line.h"
#include "core/errors.h"
#include "core/file_set.h"
#include "core/read_file.h"
#include "input/calibration_file.h"
#include "reports/eng_file.h"

namespace korvel {

CLI::App* define_calibrate_command(CLI::App& app, CalibrateOptions& o) {
  CLI::App* cmd = add_korvel_subcommand(
      app, "calibra", "ajusta a calibracao da celula de carga a cargas conhecidas (arquivo .cal)",
      "PONTOS: texto delimitado com uma linha de nomes: leitura, carga com a unidade\n"
      "(N, kgf, kg, g, lbf) e, se houver, u (incerteza padrao da carga) e sentido\n"
      "(1 carga, -1 descarga). Escreve ARQ.cal e, ao lado, ARQ_calibracao.txt.\n");
  cmd->add_option("PONTOS", o.points, "arquivo dos pontos de calibracao")
      ->required()
      ->type_name("");
  // The range check applies only to a value the user gives, so the default 0 stays outside 1 to 3
  // and reaches the fit as "choose the degree".
  cmd->add_option("--grau", o.grau, "grau do polinomio, 1 a 3 (padrao: o que os residuos pedem)")
      ->type_name("N")
      ->check(number_in(1, 3));
  cmd->add_option("--saida", o.saida, "arquivo .cal a escrever (padrao: PONTOS com .cal)")
      ->type_name("ARQ.cal");
  return cmd;
}

// Only the last extension is swapped and the directory is kept: dados/a.v2.csv gives
// dados/a.v2.cal.
std::string default_calibration_path(const std::string& points) {
  return std::filesystem::path(points).replace_extension(".cal").string();
}

std::string calibration_report_path(const std::string& cal) {
  std::filesystem::path p(cal);
  // Another extension stays in the name: a.cal gives a_calibracao.txt, a.dat gives
  // a.dat_calibracao.txt.
  if (p.extension() == ".cal") p.replace_extension();
  return p.string() + "_calibracao.txt";
}

namespace {

// Compares the files themselves, not the spelling of the paths, so a link or a relative path still
// matches. An output that does not exist yet is an error here, which counts as "not the same".
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ignored;
  return std::filesystem::equivalent(a, b, ignored);
}

// The report's records for the console: ASCII, one per line.
std::string console_text(const std::string& report) {
  std::string out;
  std::size_t from = 0;
  while (from < report.size()) {
    std::size_t end = report.find("\r\n", from);
    if (end == std::string::npos) end = report.size();
    out += ascii_text(std::string_view(report).substr(from, end - from)) + "\n";
    // After a last record without CR LF, end is the size, so from passes it and the loop stops.
    from = end + 2;
  }
  return out;
}

}  // namespace

int run_calibrate_command(const CalibrateOptions& o) {
  std::string summary;
  const std::string failure = failure_of(
      [&] {
        const std::string cal_path = o.saida.empty() ? default_calibration_path(o.points) : o.saida;
        const std::string report_path = calibration_report_path(cal_path);
        for (const std::string& out : {cal_path, report_path}) {
          std::error_code ec;
          // A path whose status cannot be read is neither not_found nor regular, so it is refused
          // too.
          const auto type = std::filesystem::status(out, ec).type();
          if (type != std::filesystem::file_type::not_found &&
              type != std::filesystem::file_type::regular)
            throw FileError(out, 0, FileError::Kind::refused,
                            "nao e um arquivo comum (use --saida ARQ.cal)");
        }
        // Without --saida this catches a points file already named .cal, whose default output
        // would be itself.
        for (const std::string& out : {cal_path, report_path})
          if (same_file(out, o.points))
            throw FileError(out, 0, FileError::Kind::refused,
                            "e o proprio arquivo de pontos (use --saida ARQ.cal)");
        const std::string bytes = read_file(o.points);
        const CalibrationPoints points = read_calibration_points(bytes, o.points);
        const CalibrationFit fit = fit_calibration(points, o.grau, o.points);
        const std::string report = calibration_report(points, fit, o.points, cal_path);
        const std::string source = std::filesystem::path(o.points).filename().string();
        FileSet files;  // both or neither
        files.add(cal_path).write_block(calibration_text(fit.cal, source));
        files.add(report_path).write_block(report);
        files.commit();
        summary = console_text(report) + "\nkorvel calibra: " + o.points + " -> " + cal_path +
                  "\n  relatorio: " + report_path + "\n";
      },
      "ERRO: memoria insuficiente para os pontos de calibracao");
  if (!failure.empty()) return report_failure(failure);
  std::fputs(summary.c_str(), stdout);
  return 0;
}

}  // namespace korvel
