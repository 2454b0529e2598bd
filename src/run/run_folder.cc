#include "run/run_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>

#include "core/console.h"
#include "core/errors.h"
#include "core/platform.h"
#include "core/terminal.h"
#include "reports/series_csv.h"
#include "run/finished_line.h"
#include "run/run_sequence.h"

namespace korvel {

int report_failure(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

int run_in_folder(const std::string& folder, const FolderRun& how_given, Run& run) {
  FolderRun how = how_given;
  std::string& plotter = how.run.plotter.program;
  const std::filesystem::path program = fs_path(plotter);
  if (program.has_parent_path() && program.is_relative()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(program, ec);
    if (!ec) plotter = path_name(absolute);
  }
  if (const int error = folder.empty() ? 0 : enter_folder(folder); error != 0)
    return report_failure("ERRO: pasta " + folder + ": " + system_cause(error));
  Output screen = Output::console();
  Console console{screen, std::cin, how.pause};
  std::string message;  // told after the console's own output is out
  bool failed = true;
  try {
    run_korvel(console, how.run, run);
    if (how.series_csv) write_series_csv(run);
    if (how.finished_line && standard_output_is_terminal()) {
      screen.append(finished_line(run, folder));
      screen.end_record();
    }
    failed = false;
  } catch (const FileError& e) {
    message = e.what();
  } catch (const CaseError& e) {
    message = e.what();
  } catch (const FatalStop&) {
  } catch (const std::bad_alloc&) {
    message = "ERRO: memoria insuficiente";
  } catch (const std::exception& e) {  // the last resort: no fault ends the run unexplained
    message = std::string("ERRO: falha inesperada (") + e.what() + ")";
  }
  screen.close();
  if (!message.empty()) return report_failure(message);
  return failed ? 1 : 0;
}

}  // namespace korvel
