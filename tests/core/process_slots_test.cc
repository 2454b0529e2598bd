// The limit on child processes running at once: a process alone keeps to its own slots; the
// processes that share a campaign's tokens keep together to their own slot each plus the tokens,
// and every token comes back.

#include "core/process_slots.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace korvel {

namespace {

// How many jobs run at once, and the most that ever did, possibly across processes.
struct Count {
  std::atomic<int> running{0};
  std::atomic<int> most{0};
};

// A job that holds its slot until `together` jobs hold theirs, so that the most that run at once
// is reached whatever the machine's load: the jobs wait for each other, not for a time. Slots
// that were never given would keep them waiting; after ten minutes the job gives up, so that
// such a fault fails the test (the count falls short) instead of hanging it.
void hold(Count& c, int together) {
  const int now = ++c.running;
  int most = c.most.load();
  while (now > most && !c.most.compare_exchange_weak(most, now)) {
  }
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  while (c.most.load() < together && std::chrono::steady_clock::now() < guard) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  --c.running;
}

// Jobs started as the plots are: a slot taken first, then a thread that gives it back.
void run_jobs(ProcessSlots& slots, Count& c, int jobs, int together) {
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) {
    const ProcessSlots::Slot slot = slots.take();
    threads.emplace_back([&slots, &c, slot, together] {
      hold(c, together);
      slots.give_back(slot);
    });
  }
  for (std::thread& t : threads) t.join();
}

TEST(ProcessSlots, AProcessAloneKeepsToItsOwnSlots) {
  for (const int own : {1, 3, 8}) {
    SCOPED_TRACE(own);
    ProcessSlots slots(own);
    Count c;
    run_jobs(slots, c, 12, own);
    EXPECT_EQ(own, c.most.load());
  }
}

// Three processes share two tokens: at most five jobs at once (one slot each and the tokens),
// and afterwards the two tokens are in the pipe again.
TEST(ProcessSlots, ProcessesSharingTokensKeepTogetherToTheLimit) {
  void* shared =
      mmap(nullptr, sizeof(Count), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, shared);
  Count* c = new (shared) Count;
  SharedTokens tokens(2);
  std::vector<pid_t> children;
  for (int p = 0; p < 3; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      tokens.share_in_child();
      ProcessSlots slots(8);  // a run sharing tokens has one slot of its own, whatever it asks
      run_jobs(slots, *c, 6, 5);
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(5, c->most.load());
  EXPECT_EQ(0, c->running.load());
  // Both tokens came back: a child holding no slot of its own can take two at once.
  c->most = 0;
  const pid_t pid = fork();
  if (pid == 0) {
    tokens.share_in_child();
    ProcessSlots slots(1);
    const ProcessSlots::Slot own = slots.take();
    const ProcessSlots::Slot first = slots.take();
    const ProcessSlots::Slot second = slots.take();
    _exit(own == ProcessSlots::Slot::own && first == ProcessSlots::Slot::token &&
                  second == ProcessSlots::Slot::token
              ? 0
              : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  munmap(shared, sizeof(Count));
}

}  // namespace

}  // namespace korvel
