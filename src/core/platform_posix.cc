// The system calls of Linux and the other POSIX systems behind core/platform.h.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "core/errors.h"
#include "core/platform.h"

namespace korvel {

std::filesystem::path fs_path(std::string_view name) { return std::filesystem::path(name); }

std::string path_name(const std::filesystem::path& path) { return path.string(); }

void prepare_console() {}

int enter_folder(const std::string& folder) { return ::chdir(folder.c_str()) == 0 ? 0 : errno; }

namespace platform {

std::string_view folder_ends() { return "/"; }

bool names_in_windows1252() { return false; }

bool console_shows_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v;
    for (const char* p = value; *p != '\0'; ++p)
      if (*p != '-') v += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    return v.find("utf8") != std::string::npos;
  }
  return false;
}

bool standard_output_is_terminal() { return isatty(STDOUT_FILENO) != 0; }

// --- Files ---

bool plain_file(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
         ::access(path.c_str(), W_OK) == 0;
}

bool name_free(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

std::FILE* create_new(const std::string& path) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) {
    const int e = errno;
    ::close(fd);
    errno = e;
  }
  return stream;
}

int rename_over(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int hold_file(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void release_file(int held) {
  if (held >= 0) ::close(held);
}

void send_pages_on(std::FILE* stream) {
#if defined(__linux__)
  ::sync_file_range(::fileno(stream), 0, 0, SYNC_FILE_RANGE_WRITE);  // advice: errors ignored
#else
  (void)stream;
#endif
}

bool regular_file_size(std::FILE* stream, std::uint64_t& size) {
  struct stat info;
  if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

// --- The cores and the allocator ---

bool exchange_names(const std::string& a, const std::string& b, std::error_code& error) {
  error.clear();
#ifdef RENAME_EXCHANGE
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
  const int cause = errno;
  if (cause != EINVAL && cause != ENOSYS && cause != ENOTSUP && cause != EOPNOTSUPP)
    error = std::error_code(cause, std::generic_category());
#else
  (void)a;
  (void)b;
#endif
  return false;
}

std::size_t open_file_limit() {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<std::size_t>(r.rlim_cur);
}

unsigned cores_of_process() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
#endif
  return 0;
}

void share_allocator_arenas() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 2);
#endif
}

// --- Ending korvel ---

namespace {

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void (*ending_handler)() = nullptr;

extern "C" void on_signal(int sig) {
  const int saved_errno = errno;  // the thread it interrupts may be reading it
  ending_handler();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(sig, &plain, nullptr);
  raise(sig);  // delivered when the handler returns, since the signal is blocked until then
  errno = saved_errno;
}

}  // namespace

void install_ending_handler(void (*handler)()) {
  ending_handler = handler;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int sig : kEnding) sigaddset(&action.sa_mask, sig);
  for (int sig : kEnding) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
      sigaction(sig, &action, nullptr);
    }
  }
}

bool remove_file_now(const char* path) { return unlink(path) == 0; }

bool remove_folder_now(const char* path) { return rmdir(path) == 0; }

void write_error_now(const char* text, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(STDERR_FILENO, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

void end_child_now(std::int64_t pid, bool group) {
  const auto p = static_cast<pid_t>(pid);
  if (group) {
    kill(-p, SIGKILL);
    kill(p, SIGKILL);
  } else {
    kill(p, SIGTERM);
  }
}

void pause_for_ended_children() { sleep_ms(20); }

void sleep_ms(long ms) {
  struct timespec moment {
    0, ms * 1000 * 1000
  };
  while (nanosleep(&moment, &moment) != 0) {
  }
}

void wait_forever() {
  for (;;) pause();
}

// --- Token pipes ---

bool token_pipe(int (&ends)[2]) {
  if (pipe(ends) != 0) return false;
  for (int fd : ends) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  return true;
}

void close_descriptor(int fd) {
  if (fd >= 0) close(fd);
}

void put_tokens(int fd, int n) {
  const char tokens[64] = {};
  while (n > 0) {
    const ssize_t w = write(fd, tokens, static_cast<std::size_t>(std::min(n, 64)));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    n -= static_cast<int>(w);
  }
}

bool take_token(int fd) {
  char c;
  ssize_t n;
  while ((n = read(fd, &c, 1)) < 0 && errno == EINTR) {
  }
  return n == 1;
}

void wait_readable(int a, int b, int ms) {
  pollfd wait[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  poll(wait, 2, ms);
}

// --- Child processes ---

namespace {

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

// Held from the making of a pipe until its ends are marked close-on-exec and across the making
// of each child, where pipe2 cannot make them so at once: a plotter started from another thread
// in between would keep the end open.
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

// All a program's child needs, made before the child exists: on Linux the child shares korvel's
// memory until its exec (vfork), so that a start costs no copy of korvel's page tables, and it
// may then make system calls only, never allocate.
struct ProgramStart {
  std::vector<char*> args;         // the arguments, ended by a null
  std::vector<std::string> files;  // the files to try, in the order of the PATH
  std::vector<char*> script;       // "/bin/sh", the file, the arguments after the first
  const char* folder = nullptr;    // its working folder; null: the current one
  char** environment = nullptr;    // korvel's
  sigset_t mask;                   // the starting thread's signal mask
  pid_t parent = 0;                // korvel
  int report = -1;                 // the write end of the pipe that tells a failed start
};

// The files a program name stands for, tried one after another: the name itself when it holds a
// slash, else the name in each folder of the PATH (an empty one being the working folder).
std::vector<std::string> program_files(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return {name};
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
  std::vector<std::string> files;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    files.push_back(end == at ? name : folders.substr(at, end - at) + "/" + name);
    if (end == folders.size()) return files;
    at = end + 1;
  }
}

// In the child: a process group of its own, the parent-death signal, the working folder, then
// the program, tried as the shell would find it (a file that is no executable is run by
// /bin/sh); a failure is written to the report pipe. Never returns.
[[noreturn]] void exec_program(ProgramStart& s) {
  // korvel's handlers are not the child's: a signal that came meanwhile acts as it would on
  // the program, once the mask is the starting thread's again.
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_DFL &&
        old.sa_handler != SIG_IGN) {
      struct sigaction plain {};
      plain.sa_handler = SIG_DFL;
      sigemptyset(&plain.sa_mask);
      sigaction(sig, &plain, nullptr);
    }
  }
  setpgid(0, 0);
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != s.parent) _exit(127);  // korvel died before the signal was set
#endif
  int error = 0;
  if (s.folder != nullptr && chdir(s.folder) != 0) {
    error = errno;
  } else {
    sigprocmask(SIG_SETMASK, &s.mask, nullptr);
    bool denied = false;  // a file found but not to be run, told once no other one runs
    bool every_file = true;
    error = ENOENT;
    for (const std::string& file : s.files) {
      execve(file.c_str(), s.args.data(), s.environment);
      error = errno;
      if (error == ENOEXEC) {
        s.script[1] = const_cast<char*>(file.c_str());
        execve(s.script[0], s.script.data(), s.environment);
        error = errno;
      }
      if (error == EACCES) {
        denied = true;
      } else if (error != ENOENT && error != ESTALE && error != ENOTDIR && error != ENODEV &&
                 error != ETIMEDOUT) {
        every_file = false;
        break;
      }
    }
    if (every_file && denied) error = EACCES;
  }
  if (write(s.report, &error, sizeof error) < 0) _exit(127);
  _exit(127);
}

// The child, started with every signal blocked (a handler of korvel's must not run in a child
// that shares its memory); -1 with errno when none could be made.
pid_t make_program_child(ProgramStart& s) {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &s.mask);
#if defined(__linux__)
  const pid_t pid = vfork();
#else
  const pid_t pid = fork();
#endif
  if (pid == 0) exec_program(s);
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &s.mask, nullptr);
  errno = error;
  return pid;
}

bool start_program(const ChildRequest& request, Child& child, std::string& why) {
  const std::vector<std::string>& argv = request.argv;
  ProgramStart s;
  for (const std::string& a : argv) s.args.push_back(const_cast<char*>(a.c_str()));
  s.args.push_back(nullptr);
  if (!argv.empty()) s.files = program_files(argv[0]);
  static char shell[] = "/bin/sh";
  s.script = {shell, nullptr};
  for (std::size_t k = 1; k < argv.size(); ++k) s.script.push_back(s.args[k]);
  s.script.push_back(nullptr);
  s.folder = request.folder.empty() ? nullptr : request.folder.c_str();
  s.environment = environ;
  s.parent = getpid();
  // The child tells a failed chdir or exec through this pipe, which a successful exec closes.
  int report[2];
  ChildStart starting;  // until the child is noted, to be ended with korvel
  std::unique_lock<std::mutex> lock(fork_lock);
  if (!close_on_exec_pipe(report)) {
    why = system_cause(errno);
    return false;
  }
  s.report = report[1];
  const pid_t pid = make_program_child(s);
  const int fork_error = errno;
  lock.unlock();
  close(report[1]);
  if (pid < 0) {
    why = system_cause(fork_error);
    close(report[0]);
    return false;
  }
  setpgid(pid, pid);  // also here, so that the group exists before any signal is sent to it
  child.note = ChildToEnd(pid, ChildToEnd::Kind::group);
  starting.done();
  int exec_error = 0;
  ssize_t n = 0;
  while ((n = read(report[0], &exec_error, sizeof exec_error)) == -1 && errno == EINTR) {
  }
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof exec_error)) {  // the program could not be started
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    child.note.release();
    why = system_cause(exec_error);
    return false;
  }
  child.process = pid;
  return true;
}

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// In the child: the run, then its status; never returns.
[[noreturn]] void own_run(const ChildRequest& request, int output_fd, int results_fd) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // a campaign that is killed takes its runs with it
#endif
  forget_inherited_notes(true);  // the parent removes its own; it tells the user
  dup2(output_fd, STDOUT_FILENO);
  dup2(output_fd, STDERR_FILENO);
  close(output_fd);
  const int nothing = open("/dev/null", O_RDONLY);
  if (nothing >= 0) {
    dup2(nothing, STDIN_FILENO);
    close(nothing);
  }
  const int status = request.body(results_fd);
  std::fflush(nullptr);
  _exit(status);
}

bool start_own_run(const ChildRequest& request, Child& child, std::string& why,
                   const std::vector<const Child*>& others) {
  int output_pipe[2], results_pipe[2];
  if (pipe2(output_pipe, O_CLOEXEC) != 0) {
    why = system_cause(errno);
    return false;
  }
  if (pipe2(results_pipe, O_CLOEXEC) != 0) {
    why = system_cause(errno);
    close(output_pipe[0]);
    close(output_pipe[1]);
    return false;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  ChildStart starting;   // until the child is noted, to be ended with the campaign
  const pid_t pid = fork();
  if (pid == 0) {
    for (const Child* c : others) {
      if (c->output >= 0) close(static_cast<int>(c->output));
      if (c->results >= 0) close(static_cast<int>(c->results));
    }
    close(output_pipe[0]);
    close(results_pipe[0]);
    own_run(request, output_pipe[1], results_pipe[1]);
  }
  const int error = errno;
  close(output_pipe[1]);
  close(results_pipe[1]);
  if (pid < 0) {
    close(output_pipe[0]);
    close(results_pipe[0]);
    why = system_cause(error);
    return false;
  }
  child.process = pid;
  child.output = output_pipe[0];
  child.results = results_pipe[0];
  child.note = ChildToEnd(pid, ChildToEnd::Kind::process);
  starting.done();
  return true;
}

// Appends what the descriptor has to text; false at its end (the descriptor is then closed).
bool drain(std::intptr_t& fd, std::string& text) {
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

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

bool start_child(const ChildRequest& request, Child& child, std::string& why,
                 const std::vector<const Child*>& others) {
  child.kind = request.kind;
  return request.kind == ChildKind::program ? start_program(request, child, why)
                                            : start_own_run(request, child, why, others);
}

int wait_child(Child& child, double time_limit, bool& timed_out, bool& missing) {
  timed_out = false;
  missing = false;
  const auto pid = static_cast<pid_t>(child.process);
  if (child.kind == ChildKind::program && !ended_within(pid, time_limit)) {
    timed_out = true;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  }
  int status = 0;
  int waited = 0;
  while ((waited = waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
  }
  child.process = -1;
  child.note.release();
  return waited == -1 ? -1 : exit_code_of(status);
}

bool read_child_pipes(std::vector<ChildTexts>& children) {
  std::vector<pollfd> fds;
  for (const ChildTexts& c : children) {
    fds.push_back({static_cast<int>(c.child->output), POLLIN, 0});
    fds.push_back({static_cast<int>(c.child->results), POLLIN, 0});
  }
  if (poll(fds.data(), fds.size(), -1) < 0) return errno == EINTR;
  for (std::size_t k = 0; k < children.size(); ++k) {
    Child& c = *children[k].child;
    if (c.output >= 0 && fds[2 * k].revents != 0) drain(c.output, *children[k].output);
    if (c.results >= 0 && fds[2 * k + 1].revents != 0) drain(c.results, *children[k].results);
  }
  return true;
}

void write_results(std::intptr_t pipe, const std::string& bytes) {
  write_all(static_cast<int>(pipe), bytes);
  close(static_cast<int>(pipe));
}

bool child_running(const Child& child) {
  siginfo_t info{};
  return !(waitid(P_PID, static_cast<id_t>(child.process), &info, WEXITED | WNOHANG | WNOWAIT) ==
               0 &&
           info.si_pid == static_cast<pid_t>(child.process));
}

bool make_fifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

int write_fifo(const std::string& path, const std::string& bytes) {
  // Opened without waiting: with no reader yet the open fails (ENXIO) rather than blocks.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? 0 : -1;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    close(fd);
    return -1;
  }
  // A reader that goes away would end korvel by SIGPIPE: the write fails (EPIPE) instead.
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  std::size_t done = 0;
  bool failed = false;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = true;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  // A SIGPIPE raised meanwhile is taken here, blocked, and dropped.
  const timespec none{0, 0};
  while (sigtimedwait(&pipe_signal, nullptr, &none) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return failed ? -1 : 1;
}

// --- The plotter's command line ---

std::vector<std::string> plotter_argv(std::string_view line, const std::string& program) {
  std::vector<std::string> words;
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
  words[0] = program.empty() ? "gnuplot" : program;
  return words;
}

std::string absent_plotter(std::string_view, const std::string&) { return {}; }

bool plotter_found_from_working_folder(const std::string& program) {
  return !program.empty() && program[0] != '/' && program.find('/') != std::string::npos;
}

}  // namespace platform

}  // namespace korvel
