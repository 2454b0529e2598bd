/*
 * Runs the binary through the system shell, collects its two output streams in files of the case
 * folder and returns them with the exit status. It also polls /proc for the end of a process.
 */
#include "support/run_binary.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>

namespace korvel {

namespace fs = std::filesystem;

RunResult run_korvel_in(const fs::path& dir, const std::string& args, const std::string& setup) {
  const fs::path out = dir / ".stdout";
  const fs::path err = dir / ".stderr";
  // KORVEL_TEST_WRAPPER runs the binary under another program (valgrind, say).
#ifdef _WIN32
  // cmd.exe: the whole line in quotes once more, as cmd /c takes it.
  const std::string command = "\"cd /d \"" + dir.string() + "\" && " + setup +
                              "\"" KORVEL_BINARY "\" " + args + " <NUL >\"" + out.string() +
                              "\" 2>\"" + err.string() + "\"\"";
  const int raw = std::system(command.c_str());
  RunResult r;
  if (raw != -1) r.status = raw;
#else
  const char* wrapper = std::getenv("KORVEL_TEST_WRAPPER");
  // setup is pasted straight before the program, so it must end with its own separator, such as
  // ";". The redirections apply to the program alone, not to setup.
  const std::string command = "cd '" + dir.string() + "' && " + setup + (wrapper ? wrapper : "") +
                              " '" KORVEL_BINARY "' " + args + " </dev/null >'" + out.string() +
                              "' 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  RunResult r;
  // When system fails or the shell ends by a signal, status keeps its default of -1.
  if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
#endif
  r.out = file_bytes(out);
  r.err = file_bytes(err);
  // Removed so that the captures do not show up when a test lists the folder.
  fs::remove(out);
  fs::remove(err);
  return r;
}

#ifndef _WIN32
bool process_ended(const std::string& pid) {
  const std::string stat_file = "/proc/" + pid + "/stat";
  // 250 tries 20 ms apart, about 5 s in all.
  for (int k = 0; k < 250; ++k) {
    const std::string stat = file_bytes(stat_file);
    // Empty text means the /proc entry is gone; the state letter follows the name in parentheses,
    // as in "12 (korvel) Z 1".
    if (stat.empty() || stat.find(") Z ") != std::string::npos) return true;
    ::usleep(20000);
  }
  return false;
}
#endif

}  // namespace korvel
