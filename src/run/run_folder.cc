#include "run/run_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>

#include "core/console.h"
#include "core/errors.h"
#include "reports/series_csv.h"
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
  if (plotter.find('/') != std::string::npos && plotter[0] != '/') {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(plotter, ec);
    if (!ec) plotter = absolute.string();
  }
  if (!folder.empty() && chdir(folder.c_str()) != 0)
    return report_failure("ERRO: pasta " + folder + ": " + system_cause(errno));
  Output screen = Output::console();
  Console console{screen, std::cin, how.pause};
  std::string message;  // told after the console's own output is out
  bool failed = true;
  try {
    run_korvel(console, how.run, run);
    if (how.series_csv) write_series_csv(run);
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
