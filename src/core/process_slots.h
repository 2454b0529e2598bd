#pragma once
// How many child processes (plotters) may run at once. A run alone may keep its usable cores
// busy with them. In a campaign the runs of all folders share one limit, as make's jobserver
// does: the campaign holds a pipe of tokens, one for each core that no run of it is using; each
// run has one slot of its own and takes a token from the pipe for each further plotter, giving
// it back when that plotter ends. The campaign puts a token in whenever a run ends and no other
// takes its place, so the last runs spread their plotters over the cores the others left.
// A run killed outright (SIGKILL) loses the tokens it held; the others go on with their own
// slots. On Windows no pipe is shared: a campaign's run there uses its own slots alone.

#include <condition_variable>
#include <mutex>

namespace korvel {

// The campaign's side: the pipe and the tokens it holds.
class SharedTokens {
 public:
  explicit SharedTokens(int tokens);  // without a pipe (it cannot be made), nothing is shared
  ~SharedTokens();
  SharedTokens(const SharedTokens&) = delete;
  SharedTokens& operator=(const SharedTokens&) = delete;

  // Puts n more tokens in the pipe.
  void add(int n);
  // In a child made by fork(): the slots of its plots share these tokens.
  void share_in_child() const;

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
};

// The slots of one process's plotters.
class ProcessSlots {
 public:
  enum class Slot { own, token };
  // `own` slots of its own (at least one); in a campaign's run one, and the shared tokens.
  explicit ProcessSlots(int own);
  ~ProcessSlots();
  ProcessSlots(const ProcessSlots&) = delete;
  ProcessSlots& operator=(const ProcessSlots&) = delete;

  // Waits for a free slot and takes it.
  Slot take();
  void give_back(Slot slot);

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  int free_;
  int tokens_fd_ = -1;      // the shared pipe's read end, or -1
  int token_back_fd_ = -1;  // its write end
  int wake_[2] = {-1, -1};  // a slot of its own given back, told to a wait on the pipe
};

}  // namespace korvel
