#include "plots/run_command.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;
#endif

#include "text/layout.h"

namespace korvel {

namespace {

ProcessStarter current_starter = start_process;

using Argv = std::vector<std::string>;

}  // namespace

#ifdef _WIN32

namespace {

// cmd.exe of the system folder, given "/c" and the command line as it stands.
std::vector<Argv> programs_for(std::string_view line) {
  char dir[MAX_PATH];
  const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  const std::string cmd = n > 0 && n < MAX_PATH ? std::string(dir, n) + "\\cmd.exe" : "cmd.exe";
  return {{cmd, "/c", std::string(line)}};
}

}  // namespace

// The arguments are joined with blanks as they stand: cmd.exe reads the rest of its own
// command line after "/c" as the command.
ProcessResult start_process(const Argv& argv) {
  ProcessResult r;
  std::string line = "\"" + argv[0] + "\"";
  for (std::size_t j = 1; j < argv.size(); ++j) line += " " + argv[j];
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(argv[0].c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &si, &pi)) {
    r.why = argv[0] + ": erro de CreateProcess " + std::to_string(GetLastError());
    return r;
  }
  r.started = true;
  DWORD code = 0;
  if (WaitForSingleObject(pi.hProcess, INFINITE) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(pi.hProcess, &code)) {
    r.exit_code = static_cast<int>(code);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return r;
}

#else

namespace {

// The words of the line with slashes for their backslashes; then the same with gnuplot from
// the PATH as the program.
std::vector<Argv> programs_for(std::string_view line) {
  Argv words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.emplace_back(line.substr(at, end - at));
    at = end + 1;
  }
  if (words.empty()) return {};
  for (std::string& word : words) {
    for (char& c : word) {
      if (c == '\\') c = '/';
    }
  }
  Argv on_path = words;
  on_path[0] = "gnuplot";
  return {words, on_path};
}

}  // namespace

ProcessResult start_process(const Argv& argv) {
  ProcessResult r;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // A program named by its path is checked first: where the spawn cannot report a failed exec
  // (a vfork emulated as a fork, as under valgrind), a missing local plotter would otherwise
  // count as started and gnuplot on the PATH would never be tried.
  if (argv[0].find('/') != std::string::npos && access(args[0], X_OK) != 0) {
    r.why = argv[0] + ": " + std::strerror(errno);
    return r;
  }
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (failed != 0) {
    r.why = argv[0] + ": " + std::strerror(failed);
    return r;
  }
  r.started = true;
  int status = 0;
  while (waitpid(pid, &status, 0) == -1) {
    if (errno != EINTR) return r;
  }
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.exit_code = 128 + WTERMSIG(status);
  return r;
}

#endif

ProcessStarter set_process_starter(ProcessStarter starter) {
  const ProcessStarter previous = current_starter;
  current_starter = starter;
  return previous;
}

int run_command(std::string_view command_line, std::string& why) {
  why.clear();
  std::string failures;
  for (const Argv& argv : programs_for(trimmed(command_line))) {
    ProcessResult r = current_starter(argv);
    if (r.started) {
      if (r.exit_code == -1) why = argv[0] + ": nao foi possivel aguardar o seu fim";
      return r.exit_code;
    }
    failures += (failures.empty() ? "" : "; ") + r.why;
  }
  why = failures.empty() ? "linha de comando vazia" : failures;
  return -1;
}

}  // namespace korvel
