#include "plots/run_command.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

#include "core/errors.h"
#include "core/interruption.h"
#include "text/layout.h"

namespace korvel {

namespace {

ProcessStarter current_starter = start_process;

using Argv = std::vector<std::string>;

}  // namespace

#ifdef _WIN32

namespace {

// cmd.exe of the system folder, given "/c" and the command line, its program replaced by the
// one named.
Argv program_for(std::string_view line, const PlotterOptions& options) {
  if (line.empty()) return {};
  char dir[MAX_PATH];
  const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  const std::string cmd = n > 0 && n < MAX_PATH ? std::string(dir, n) + "\\cmd.exe" : "cmd.exe";
  std::string command(line);
  if (!options.program.empty()) {
    const std::size_t blank = command.find(' ');
    command = "\"" + options.program + "\"" +
              (blank == std::string::npos ? std::string() : command.substr(blank));
  }
  return {cmd, "/c", command};
}

// The plotter when it is named by a path (.\gnuplot\GNUPLOT.exe, C:\...) that holds no file;
// empty otherwise. Such a line is not handed to cmd.exe, which would only say on the console, at
// every plot, that it cannot find it: there is no plotter, as when none is found elsewhere.
std::string absent_program(std::string_view line, const PlotterOptions& options) {
  const std::string program =
      options.program.empty() ? std::string(line.substr(0, line.find(' '))) : options.program;
  if (program.find_first_of("\\/:") == std::string::npos) return {};
  const DWORD attributes = GetFileAttributesA(program.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return {};
  return program;
}

}  // namespace

// After "/c" the arguments are joined with blanks as they stand: cmd.exe reads the rest of its
// own command line as the command. Any other argument list is quoted as the C runtime splits it
// back. The program is found as CreateProcess finds the first word of a command line. The
// child runs in a job that ends with korvel (the job's last handle closes when korvel dies) and
// that is ended after the time limit.
ProcessResult start_process(const Argv& argv, double time_limit, const std::string& folder) {
  ProcessResult r;
  const bool to_cmd = argv.size() > 1 && argv[1] == "/c";
  std::string line = quoted_argument(argv[0]);
  for (std::size_t j = 1; j < argv.size(); ++j)
    line += " " + (to_cmd ? argv[j] : quoted_argument(argv[j]));
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (job != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
    r.why = argv[0] + ": erro de CreateProcess " + std::to_string(GetLastError());
    if (job != nullptr) CloseHandle(job);
    return r;
  }
  if (job != nullptr) AssignProcessToJobObject(job, pi.hProcess);
  ResumeThread(pi.hThread);
  r.started = true;
  const DWORD ms = time_limit < 4e6 ? static_cast<DWORD>(std::ceil(time_limit * 1000)) : INFINITE;
  DWORD waited = WaitForSingleObject(pi.hProcess, ms);
  if (waited == WAIT_TIMEOUT) {
    r.timed_out = true;
    if (job != nullptr) TerminateJobObject(job, 1);
    TerminateProcess(pi.hProcess, 1);
    waited = WaitForSingleObject(pi.hProcess, INFINITE);
  }
  DWORD code = 0;
  if (waited == WAIT_OBJECT_0 && GetExitCodeProcess(pi.hProcess, &code)) {
    r.exit_code = static_cast<int>(code);
  }
  constexpr DWORD kNoSuchCommand = 9009;  // cmd.exe found no program for the line's first word
  if (to_cmd && !r.timed_out && code == kNoSuchCommand && argv.size() > 2) {
    r.started = false;
    r.exit_code = -1;
    const std::string& command = argv[2];  // its first word, or the program in quotes
    const std::string program = command[0] == '"' ? command.substr(1, command.find('"', 1) - 1)
                                                  : command.substr(0, command.find(' '));
    r.why = program + ": " + std::strerror(ENOENT);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (job != nullptr) CloseHandle(job);
  stop_if_interrupted();  // a plotter ended by an interruption is no finished plot
  return r;
}

#else

namespace {

// The words of the line with slashes for their backslashes, the first replaced by the plotter.
Argv program_for(std::string_view line, const PlotterOptions& options) {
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
  words[0] = options.program.empty() ? "gnuplot" : options.program;
  return words;
}

// The program's absence is told by the exec.
std::string absent_program(std::string_view, const PlotterOptions&) { return {}; }

void pause_briefly(long ms) {
  struct timespec pause {
    0, ms * 1000000L
  };
  nanosleep(&pause, nullptr);
}

// Waits for the child to end or the time to run out; true when it has ended (it is then not yet
// reaped). The child is looked at every few milliseconds: a plot that ends is seen within 4 ms
// (a descriptor of the child, where Linux has one, is not known to valgrind).
bool ended_within(pid_t pid, double time_limit) {
  const auto start = std::chrono::steady_clock::now();
  long ms = 1;
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      return true;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (!(spent.count() < time_limit)) return false;
    pause_briefly(ms);
    ms = std::min(ms * 2, 4L);
  }
}

// Waits for the child, ending its group after the time limit; false when it cannot be waited for.
bool wait_for(pid_t pid, double time_limit, int& status, bool& timed_out) {
  if (!ended_within(pid, time_limit)) {
    timed_out = true;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  }
  while (waitpid(pid, &status, 0) == -1) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Held from the making of a pipe until its ends are marked close-on-exec and across each fork,
// where pipe2 cannot make them so at once: a plotter started from another thread in between
// would keep the end open.
std::mutex fork_lock;

bool close_on_exec_pipe(int (&ends)[2]) {
#if defined(__linux__)
  return pipe2(ends, O_CLOEXEC) == 0;
#else
  if (pipe(ends) != 0) return false;
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  return true;
#endif
}

}  // namespace

ProcessResult start_process(const Argv& argv, double time_limit, const std::string& folder) {
  ProcessResult r;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const char* where = folder.empty() ? nullptr : folder.c_str();
  // The child tells a failed chdir or exec through this pipe, which a successful exec closes.
  int report[2];
  ChildStart starting;  // until the child is noted, to be ended with korvel
  std::unique_lock<std::mutex> lock(fork_lock);
  if (!close_on_exec_pipe(report)) {
    r.why = argv[0] + ": " + system_cause(errno);
    return r;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // korvel died before the signal was set
#else
    (void)parent;
#endif
    if (where == nullptr || chdir(where) == 0) execvp(args[0], args.data());
    const int e = errno;
    if (write(report[1], &e, sizeof e) < 0) _exit(127);
    _exit(127);
  }
  const int fork_error = errno;
  lock.unlock();
  close(report[1]);
  if (pid < 0) {
    r.why = argv[0] + ": " + system_cause(fork_error);
    close(report[0]);
    return r;
  }
  setpgid(pid, pid);  // also here, so that the group exists before any signal is sent to it
  const ChildToEnd note(pid, ChildToEnd::Kind::group);
  starting.done();
  int exec_error = 0;
  ssize_t n = 0;
  while ((n = read(report[0], &exec_error, sizeof exec_error)) == -1 && errno == EINTR) {
  }
  close(report[0]);
  int status = 0;
  bool timed_out = false;
  if (n == static_cast<ssize_t>(sizeof exec_error)) {  // the program could not be started
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    r.why = argv[0] + ": " + system_cause(exec_error);
    return r;
  }
  r.started = true;
  const bool waited = wait_for(pid, time_limit, status, timed_out);
  stop_if_interrupted();  // a plotter ended by an interruption is no finished plot
  if (!waited) return r;
  r.timed_out = timed_out;
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.exit_code = 128 + WTERMSIG(status);
  return r;
}

#endif

bool plotter_found_from_working_folder(const PlotterOptions& options) {
#ifdef _WIN32
  // cmd.exe looks in the working folder first, even for a bare name.
  const std::string& p = options.program;
  return p.empty() || !(p[0] == '\\' || p[0] == '/' || (p.size() > 1 && p[1] == ':'));
#else
  return !options.program.empty() && options.program[0] != '/' &&
         options.program.find('/') != std::string::npos;
#endif
}

std::string quoted_argument(const std::string& arg) {
  std::string out = "\"";
  std::size_t backslashes = 0;  // before the character at hand
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  return out + "\"";
}

ProcessStarter set_process_starter(ProcessStarter starter) {
  const ProcessStarter previous = current_starter;
  current_starter = starter;
  return previous;
}

ProcessResult run_command(std::string_view command_line, const PlotterOptions& options,
                          const std::string& folder) {
  const Argv argv = program_for(trimmed(command_line), options);
  if (argv.empty()) {
    ProcessResult r;
    r.why = "linha de comando vazia";
    return r;
  }
  if (const std::string absent = absent_program(trimmed(command_line), options); !absent.empty()) {
    ProcessResult r;
    r.why = absent + ": " + std::strerror(ENOENT);
    return r;
  }
  ProcessResult r = current_starter(argv, options.time_limit, folder);
  if (r.started && r.exit_code == -1 && !r.timed_out) {
    r.why = argv[0] + ": nao foi possivel aguardar o seu fim";
  }
  return r;
}

}  // namespace korvel
