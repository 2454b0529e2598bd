#include "campaign/folder_process.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <csignal>
#endif

#include "campaign/firing.h"
#include "core/errors.h"
#include "core/platform.h"
#include "core/worker_threads.h"
#include "plots/run_command.h"
#include "run/run_folder.h"

namespace korvel {

namespace {

// The figures of a complete run of the folder, the pools limited to cores; the exit status.
int run_child_folder(const std::string& folder, const RunOptions& options, int cores,
                     std::string& figures) {
  pool_limits().cores = cores;
  Run run;
  const int status = run_in_folder(folder, FolderRun{options, false, true}, run);
  if (status == 0) figures = encode(firing_of(run));
  return status;
}

}  // namespace

std::string child_option(int cores, intptr_t figures_pipe, const std::string& folder) {
  return std::to_string(cores) + ":" + std::to_string(figures_pipe) + ":" + folder;
}

#ifdef _WIN32

namespace {

// The job of the campaign's children: a child that outlives the campaign's process is ended
// with it (the job's last handle closes when the process ends).
HANDLE children_job() {
  static const HANDLE job = [] {
    const HANDLE j = CreateJobObjectW(nullptr, nullptr);
    if (j != nullptr) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return j;
  }();
  return job;
}

std::string windows_error(DWORD error) { return "erro " + std::to_string(error) + " do Windows"; }

// This program's own file.
std::wstring own_program() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return path.substr(0, n);
    path.resize(path.size() * 2);
  }
}

void close_handle(intptr_t& handle) {
  if (handle != -1) CloseHandle(reinterpret_cast<HANDLE>(handle));
  handle = -1;
}

// Appends what the pipe holds to text without waiting; true when it gave bytes or ended (it is
// then closed).
bool drain(intptr_t& pipe, std::string& text) {
  if (pipe == -1) return false;
  const HANDLE h = reinterpret_cast<HANDLE>(pipe);
  DWORD available = 0;
  if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) {
    close_handle(pipe);  // the child's end is closed: everything has been read
    return true;
  }
  if (available == 0) return false;
  char buf[65536];
  DWORD got = 0;
  if (!ReadFile(h, buf, std::min<DWORD>(available, sizeof buf), &got, nullptr) || got == 0) {
    close_handle(pipe);
    return true;
  }
  text.append(buf, got);
  return true;
}

}  // namespace

std::optional<FolderProcess> start_folder_process(std::size_t index, const CampaignFolder& folder,
                                                  const RunOptions& options, int cores,
                                                  const SharedTokens&,
                                                  const std::vector<FolderProcess>&,
                                                  std::string& why) {
  HANDLE console_read = nullptr, console_write = nullptr;
  HANDLE figures_read = nullptr, figures_write = nullptr;
  constexpr DWORD kPipeBytes = 1 << 16;
  if (!CreatePipe(&console_read, &console_write, nullptr, kPipeBytes)) {
    why = windows_error(GetLastError());
    return std::nullopt;
  }
  if (!CreatePipe(&figures_read, &figures_write, nullptr, kPipeBytes)) {
    why = windows_error(GetLastError());
    CloseHandle(console_read);
    CloseHandle(console_write);
    return std::nullopt;
  }
  const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  // Only the child's three handles are inherited, and only by this child.
  HANDLE inherited[3] = {console_write, figures_write, nothing};
  const DWORD count = nothing == INVALID_HANDLE_VALUE ? 2 : 3;
  for (DWORD k = 0; k < count; ++k) {
    SetHandleInformation(inherited[k], HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  SIZE_T list_bytes = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_bytes);
  std::vector<char> list_storage(list_bytes);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_storage.data());
  const bool listed =
      list_bytes > 0 && InitializeProcThreadAttributeList(list, 1, 0, &list_bytes) &&
      UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                count * sizeof(HANDLE), nullptr, nullptr);

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = count == 3 ? nothing : nullptr;
  si.StartupInfo.hStdOutput = console_write;
  si.StartupInfo.hStdError = console_write;
  si.lpAttributeList = listed ? list : nullptr;

  const std::wstring program = own_program();
  std::string args;
  if (options.timing) args += " --timing";
  if (options.sem_submissao) args += " --sem-submissao";
  if (!options.plotter.program.empty())
    args += " --gnuplot " + quoted_argument(options.plotter.program);
  char limit[32];
  const auto written = std::to_chars(limit, limit + sizeof limit, options.plotter.time_limit);
  args += " --tempo-limite-grafico " + std::string(limit, written.ptr);
  args +=
      " --processo-da-campanha " +
      quoted_argument(child_option(cores, reinterpret_cast<intptr_t>(figures_write), folder.path));
  // The program's own name as the system gives it (UTF-16); the rest in the code page.
  std::wstring line = L"\"" + program + L"\"" + wide_text(args);

  PROCESS_INFORMATION pi{};
  const DWORD flags = CREATE_SUSPENDED | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
  const bool started =
      !program.empty() && CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                         flags, nullptr, nullptr, &si.StartupInfo, &pi);
  const DWORD error = GetLastError();
  if (listed) DeleteProcThreadAttributeList(list);
  CloseHandle(console_write);
  CloseHandle(figures_write);
  if (count == 3) CloseHandle(nothing);
  if (!started) {
    why = windows_error(error);
    CloseHandle(console_read);
    CloseHandle(figures_read);
    return std::nullopt;
  }
  if (children_job() != nullptr) AssignProcessToJobObject(children_job(), pi.hProcess);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  FolderProcess p;
  p.index = index;
  p.process = reinterpret_cast<intptr_t>(pi.hProcess);
  p.console_pipe = reinterpret_cast<intptr_t>(console_read);
  p.figures_pipe = reinterpret_cast<intptr_t>(figures_read);
  return p;
}

// Anonymous pipes cannot be waited on together: they are looked at in turn, with pauses that
// grow from 1 to 20 ms while nothing comes.
bool read_folder_pipes(std::vector<FolderProcess>& running) {
  for (DWORD pause = 1;; pause = std::min<DWORD>(2 * pause, 20)) {
    bool moved = false;
    for (FolderProcess& p : running) {
      moved = drain(p.console_pipe, p.console) || moved;
      moved = drain(p.figures_pipe, p.figures) || moved;
    }
    if (moved) return true;
    Sleep(pause);
  }
}

int end_folder_process(FolderProcess& process) {
  const HANDLE h = reinterpret_cast<HANDLE>(process.process);
  DWORD code = 0;
  const bool ended =
      WaitForSingleObject(h, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(h, &code);
  close_handle(process.process);
  return ended ? static_cast<int>(code) : -1;
}

namespace {

void write_figures(intptr_t pipe, const std::string& bytes) {
  const HANDLE h = reinterpret_cast<HANDLE>(pipe);
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(h, bytes.data() + done, size, &n, nullptr) || n == 0) break;
    done += n;
  }
  CloseHandle(h);
}

}  // namespace

#else

namespace {

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void write_figures(intptr_t pipe, const std::string& bytes) {
  write_all(static_cast<int>(pipe), bytes);
  close(static_cast<int>(pipe));
}

// In the child: the run, then its figures; never returns.
[[noreturn]] void child_run(const CampaignFolder& folder, const RunOptions& options, int cores,
                            const SharedTokens& tokens, int console_fd, int figures_fd) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // a campaign that is killed takes its runs with it
#endif
  forget_inherited_notes(true);
  tokens.share_in_child();
  dup2(console_fd, STDOUT_FILENO);
  dup2(console_fd, STDERR_FILENO);
  close(console_fd);
  const int nothing = open("/dev/null", O_RDONLY);
  if (nothing >= 0) {
    dup2(nothing, STDIN_FILENO);
    close(nothing);
  }
  std::string figures;
  const int status = run_child_folder(folder.path, options, cores, figures);
  if (status == 0) write_all(figures_fd, figures);
  std::fflush(nullptr);
  _exit(status);
}

// Appends what the descriptor has to text; false at its end (the descriptor is then closed).
bool drain(intptr_t& fd, std::string& text) {
  char buf[65536];
  const ssize_t n = read(static_cast<int>(fd), buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    close(static_cast<int>(fd));
    fd = -1;
    return false;
  }
  text.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

std::optional<FolderProcess> start_folder_process(std::size_t index, const CampaignFolder& folder,
                                                  const RunOptions& options, int cores,
                                                  const SharedTokens& tokens,
                                                  const std::vector<FolderProcess>& running,
                                                  std::string& why) {
  int console_pipe[2], figures_pipe[2];
  if (pipe2(console_pipe, O_CLOEXEC) != 0) {
    why = system_cause(errno);
    return std::nullopt;
  }
  if (pipe2(figures_pipe, O_CLOEXEC) != 0) {
    why = system_cause(errno);
    close(console_pipe[0]);
    close(console_pipe[1]);
    return std::nullopt;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  ChildStart starting;   // until the child is noted, to be ended with the campaign
  const pid_t pid = fork();
  if (pid == 0) {
    for (const FolderProcess& p : running) {
      if (p.console_pipe >= 0) close(static_cast<int>(p.console_pipe));
      if (p.figures_pipe >= 0) close(static_cast<int>(p.figures_pipe));
    }
    close(console_pipe[0]);
    close(figures_pipe[0]);
    child_run(folder, options, cores, tokens, console_pipe[1], figures_pipe[1]);
  }
  const int error = errno;
  close(console_pipe[1]);
  close(figures_pipe[1]);
  if (pid < 0) {
    close(console_pipe[0]);
    close(figures_pipe[0]);
    why = system_cause(error);
    return std::nullopt;
  }
  FolderProcess p;
  p.index = index;
  p.process = pid;
  p.console_pipe = console_pipe[0];
  p.figures_pipe = figures_pipe[0];
  p.note = ChildToEnd(pid, ChildToEnd::Kind::process);
  starting.done();
  return p;
}

bool read_folder_pipes(std::vector<FolderProcess>& running) {
  std::vector<pollfd> fds;
  for (const FolderProcess& p : running) {
    fds.push_back({static_cast<int>(p.console_pipe), POLLIN, 0});
    fds.push_back({static_cast<int>(p.figures_pipe), POLLIN, 0});
  }
  if (poll(fds.data(), fds.size(), -1) < 0) return errno == EINTR;
  for (std::size_t k = 0; k < running.size(); ++k) {
    FolderProcess& p = running[k];
    if (p.console_pipe >= 0 && fds[2 * k].revents != 0) drain(p.console_pipe, p.console);
    if (p.figures_pipe >= 0 && fds[2 * k + 1].revents != 0) drain(p.figures_pipe, p.figures);
  }
  return true;
}

int end_folder_process(FolderProcess& process) {
  int wait_status = 0;
  while (waitpid(static_cast<pid_t>(process.process), &wait_status, 0) < 0 && errno == EINTR) {
  }
  process.process = -1;
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

#endif

int run_campaign_child(const std::string& text, const RunOptions& options) {
  int cores = 0;
  long long pipe = -1;
  const char* end = text.data() + text.size();
  const auto c = std::from_chars(text.data(), end, cores);
  const auto p = c.ec == std::errc() && c.ptr != end && *c.ptr == ':'
                     ? std::from_chars(c.ptr + 1, end, pipe)
                     : std::from_chars_result{c.ptr, std::errc::invalid_argument};
  if (p.ec != std::errc() || p.ptr == end || *p.ptr != ':' || cores < 1 || pipe < 0)
    return report_failure("ERRO: linha de comando invalida");
  forget_inherited_notes(true);  // the campaign tells the user of an interruption
  const std::string folder(p.ptr + 1, end);
  std::string figures;
  const int status = run_child_folder(folder, options, cores, figures);
  std::fflush(nullptr);
  if (status == 0) write_figures(static_cast<intptr_t>(pipe), figures);
  return status;
}

}  // namespace korvel
