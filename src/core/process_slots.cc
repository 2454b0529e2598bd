#include "core/process_slots.h"

#include <algorithm>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace korvel {

namespace {

// The pipe a campaign's child shares, set by share_in_child.
int shared_read_fd = -1;
int shared_write_fd = -1;

#ifndef _WIN32
bool nonblocking_pipe(int (&ends)[2]) {
  if (pipe(ends) != 0) return false;
  for (int fd : ends) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  return true;
}

void put(int fd, int n) {
  const char tokens[64] = {};
  while (n > 0) {
    const ssize_t w = write(fd, tokens, static_cast<std::size_t>(std::min(n, 64)));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    n -= static_cast<int>(w);
  }
}

bool take_one(int fd) {
  char c;
  ssize_t n;
  while ((n = read(fd, &c, 1)) < 0 && errno == EINTR) {
  }
  return n == 1;
}
#endif

}  // namespace

SharedTokens::SharedTokens(int tokens) {
#ifndef _WIN32
  int ends[2];
  if (!nonblocking_pipe(ends)) return;
  read_fd_ = ends[0];
  write_fd_ = ends[1];
  add(tokens);
#else
  (void)tokens;
#endif
}

SharedTokens::~SharedTokens() {
#ifndef _WIN32
  if (read_fd_ >= 0) close(read_fd_);
  if (write_fd_ >= 0) close(write_fd_);
#endif
}

void SharedTokens::add(int n) {
#ifndef _WIN32
  if (write_fd_ >= 0) put(write_fd_, n);
#else
  (void)n;
#endif
}

void SharedTokens::share_in_child() const {
  shared_read_fd = read_fd_;
  shared_write_fd = write_fd_;
}

ProcessSlots::ProcessSlots(int own) : free_(std::max(1, own)) {
#ifndef _WIN32
  if (shared_read_fd >= 0 && nonblocking_pipe(wake_)) {
    free_ = 1;
    tokens_fd_ = shared_read_fd;
    token_back_fd_ = shared_write_fd;
  }
#endif
}

ProcessSlots::~ProcessSlots() {
#ifndef _WIN32
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
#endif
}

ProcessSlots::Slot ProcessSlots::take() {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (tokens_fd_ < 0) freed_.wait(lock, [this] { return free_ > 0; });
    if (free_ > 0) {
      --free_;
      return Slot::own;
    }
    lock.unlock();
#ifndef _WIN32
    if (take_one(tokens_fd_)) return Slot::token;
    pollfd wait[2] = {{tokens_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    poll(wait, 2, 1000);
    while (take_one(wake_[0])) {
    }
#endif
  }
}

void ProcessSlots::give_back(Slot slot) {
#ifndef _WIN32
  if (slot == Slot::token) {
    put(token_back_fd_, 1);
    return;
  }
#else
  (void)slot;
#endif
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++free_;
  }
  freed_.notify_one();
#ifndef _WIN32
  if (wake_[1] >= 0) put(wake_[1], 1);
#endif
}

}  // namespace korvel
