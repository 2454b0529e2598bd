#include "campaign/folder_pool.h"

#include <fcntl.h>
#include <poll.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/errors.h"
#include "core/worker_threads.h"
#include "run/run_folder.h"

namespace korvel {

namespace {

// A folder whose run is going on: its process and the read ends of its two pipes.
struct Child {
  std::size_t index = 0;  // in the list of folders
  pid_t pid = -1;
  int console_fd = -1;  // standard output and standard error of the child
  int figures_fd = -1;  // the encoded figures of a complete run
  std::string figures;
};

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// In the child: the run, then its figures; never returns.
[[noreturn]] void child_run(const CampaignFolder& folder, const RunOptions& options, int cores,
                            int console_fd, int figures_fd) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // a campaign that is killed takes its runs with it
#endif
  dup2(console_fd, STDOUT_FILENO);
  dup2(console_fd, STDERR_FILENO);
  close(console_fd);
  const int nothing = open("/dev/null", O_RDONLY);
  if (nothing >= 0) {
    dup2(nothing, STDIN_FILENO);
    close(nothing);
  }
  pool_limits().cores = cores;
  Run run;
  const int status = run_in_folder(folder.path, FolderRun{options, false, true}, run);
  if (status == 0) write_all(figures_fd, encode(firing_of(run)));
  std::fflush(nullptr);
  _exit(status);
}

// Appends what the descriptor has to text; false at its end (the descriptor is then closed).
bool drain(int& fd, std::string& text) {
  char buf[65536];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    close(fd);
    fd = -1;
    return false;
  }
  text.append(buf, static_cast<std::size_t>(n));
  return true;
}

int exit_status(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

void print_block(const FolderResult& r, std::FILE* out) {
  const std::string heading = block_heading(r) + "\r\n";
  std::fwrite(heading.data(), 1, heading.size(), out);
  std::fwrite(r.console.data(), 1, r.console.size(), out);
  std::fflush(out);
}

// Starts the run of the folder in a child process; nullopt (errno set) when it cannot.
std::optional<Child> start_child(std::size_t index, const CampaignFolder& folder,
                                 const RunOptions& options, int cores,
                                 const std::vector<Child>& running) {
  int console_pipe[2], figures_pipe[2];
  if (pipe2(console_pipe, O_CLOEXEC) != 0) return std::nullopt;
  if (pipe2(figures_pipe, O_CLOEXEC) != 0) {
    const int error = errno;
    close(console_pipe[0]);
    close(console_pipe[1]);
    errno = error;
    return std::nullopt;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid == 0) {
    for (const Child& c : running) {
      if (c.console_fd >= 0) close(c.console_fd);
      if (c.figures_fd >= 0) close(c.figures_fd);
    }
    close(console_pipe[0]);
    close(figures_pipe[0]);
    child_run(folder, options, cores, console_pipe[1], figures_pipe[1]);
  }
  const int error = errno;
  close(console_pipe[1]);
  close(figures_pipe[1]);
  if (pid < 0) {
    close(console_pipe[0]);
    close(figures_pipe[0]);
    errno = error;
    return std::nullopt;
  }
  return Child{index, pid, console_pipe[0], figures_pipe[0], {}};
}

}  // namespace

std::string block_heading(const FolderResult& r) {
  std::string state = r.completed() ? "completa" : "falhou";
  if (!r.completed() && r.status > 128) state += " (sinal " + std::to_string(r.status - 128) + ")";
  return "========== pasta " + r.folder.name + ": " + state + " ==========";
}

std::vector<FolderResult> run_folders(const std::vector<CampaignFolder>& folders, int jobs,
                                      const RunOptions& options, std::FILE* out) {
  std::vector<FolderResult> results(folders.size());
  // The cores are shared among the runs that go on together: a run on a core of its own formats
  // its tables and solves on one thread, with no pool to feed.
  const int together = std::max(1, std::min(jobs, static_cast<int>(folders.size())));
  const int cores = std::max(1, static_cast<int>(usable_cores()) / together);
  std::vector<Child> running;
  std::size_t next = 0;
  while (next < folders.size() || !running.empty()) {
    while (next < folders.size() && static_cast<int>(running.size()) < jobs) {
      FolderResult& r = results[next];
      r.folder = folders[next];
      const std::optional<Child> child = start_child(next, r.folder, options, cores, running);
      if (child) {
        running.push_back(*child);
      } else {
        r.console =
            "ERRO: nao foi possivel criar o processo da pasta: " + system_cause(errno) + "\r\n";
        print_block(r, out);
      }
      ++next;
    }
    if (running.empty()) continue;

    std::vector<pollfd> fds;
    for (const Child& c : running) {
      fds.push_back({c.console_fd, POLLIN, 0});
      fds.push_back({c.figures_fd, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    for (std::size_t k = 0; k < running.size(); ++k) {
      Child& c = running[k];
      if (c.console_fd >= 0 && fds[2 * k].revents != 0)
        drain(c.console_fd, results[c.index].console);
      if (c.figures_fd >= 0 && fds[2 * k + 1].revents != 0) drain(c.figures_fd, c.figures);
    }
    // The children whose pipes have both ended are done (or about to be): wait for them.
    for (std::size_t k = running.size(); k-- > 0;) {
      Child& c = running[k];
      if (c.console_fd >= 0 || c.figures_fd >= 0) continue;
      int wait_status = 0;
      while (waitpid(c.pid, &wait_status, 0) < 0 && errno == EINTR) {
      }
      FolderResult& r = results[c.index];
      r.status = exit_status(wait_status);
      if (r.status == 0) r.firing = decode(c.figures);
      print_block(r, out);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  return results;
}

}  // namespace korvel
