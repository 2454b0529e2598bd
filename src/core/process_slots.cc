/*
 * Limits how many plotters run at once, using a count of own slots and, in a campaign's child,
 * tokens from a shared pipe. share_in_child must run before a ProcessSlots is constructed, because
 * the constructor reads the descriptors it leaves behind. A Slot goes back the way it came, to the
 * count or to the pipe.
 */
#include "core/process_slots.h"

#include <algorithm>

#include "core/platform.h"

namespace korvel {

namespace {

// The pipe a campaign's child shares, set by share_in_child.
int shared_read_fd = -1;
int shared_write_fd = -1;

}  // namespace

SharedTokens::SharedTokens(int tokens) {
  int ends[2];
  if (!platform::token_pipe(ends)) return;
  read_fd_ = ends[0];
  write_fd_ = ends[1];
  add(tokens);
}

SharedTokens::~SharedTokens() {
  platform::close_descriptor(read_fd_);
  platform::close_descriptor(write_fd_);
}

void SharedTokens::add(int n) {
  if (write_fd_ >= 0) platform::put_tokens(write_fd_, n);
}

void SharedTokens::share_in_child() const {
  shared_read_fd = read_fd_;
  shared_write_fd = write_fd_;
}

// With 0 passed, free_ starts at 1; with 8 it starts at 8, but at 1 once both pipes exist.
ProcessSlots::ProcessSlots(int own) : free_(std::max(1, own)) {
  if (shared_read_fd >= 0 && platform::token_pipe(wake_)) {
    free_ = 1;
    tokens_fd_ = shared_read_fd;
    token_back_fd_ = shared_write_fd;
  }
}

ProcessSlots::~ProcessSlots() {
  for (int fd : wake_) platform::close_descriptor(fd);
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
    if (platform::take_token(tokens_fd_)) return Slot::token;
    platform::wait_readable(tokens_fd_, wake_[0], 1000);
    // Empties old wake-ups so they don't cut later waits short; free_ is checked again afterwards.
    while (platform::take_token(wake_[0])) {
    }
  }
}

void ProcessSlots::give_back(Slot slot) {
  if (slot == Slot::token) {
    platform::put_tokens(token_back_fd_, 1);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++free_;
  }
  freed_.notify_one();
  // Written after free_ has grown, so a woken take() finds the slot.
  if (wake_[1] >= 0) platform::put_tokens(wake_[1], 1);
}

}  // namespace korvel
