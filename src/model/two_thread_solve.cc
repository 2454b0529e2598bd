#include "model/two_thread_solve.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "core/fp_mode.h"
#include "core/worker_threads.h"
#include "model/thrust_model.h"

namespace korvel {

namespace {

constexpr int64_t kStopped = std::numeric_limits<int64_t>::max();  // the turn of no sample
constexpr int64_t kNoSample = std::numeric_limits<int64_t>::min();

// Ee, Ds or Me not yet written by the follower's work: a NaN that no evaluation makes.
constexpr uint64_t kUnwritten = 0x7ff8'0000'dead'beefULL;

void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// A wait spins a little, then gives its core away: the thread it waits for may need that core
// (a loaded machine, or a tool such as valgrind that runs one thread at a time).
class Backoff {
 public:
  void pause() {
    if (spins_ < kSpins) {
      ++spins_;
      spin_pause();
    } else {
      std::this_thread::yield();
    }
  }
  void reset() { spins_ = 0; }

 private:
  static constexpr int kSpins = 1024;
  int spins_ = 0;
};

bool same_bits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The leader's latest trial pressure, under a sequence number that is odd while it is written.
// One writer at a time: the thread whose turn it is.
class Posts {
 public:
  struct Post {
    uint64_t seq = 0;  // 0: nothing posted yet
    int64_t sample = kNoSample;
    double P = 0;
  };

  // The fields are stored with release after the odd number and loaded with acquire before the
  // number is read again, so a reader that gets the same even number twice got one post whole.
  void post(int64_t sample, double P) {
    const uint64_t s = seq_.load(std::memory_order_relaxed);
    seq_.store(s + 1, std::memory_order_relaxed);
    sample_.store(sample, std::memory_order_release);
    P_.store(std::bit_cast<uint64_t>(P), std::memory_order_release);
    seq_.store(s + 2, std::memory_order_release);
  }

  Post read() const {
    Backoff backoff;
    for (;;) {
      const uint64_t s = seq_.load(std::memory_order_acquire);
      if (s % 2 == 0) {
        Post p{s, sample_.load(std::memory_order_acquire),
               std::bit_cast<double>(P_.load(std::memory_order_acquire))};
        if (seq_.load(std::memory_order_relaxed) == s) return p;
      }
      backoff.pause();
    }
  }

  const std::atomic<uint64_t>& seq() const { return seq_; }

 private:
  alignas(64) std::atomic<uint64_t> seq_{0};
  std::atomic<int64_t> sample_{kNoSample};
  std::atomic<uint64_t> P_{0};
};

// The turn: the sample to solve next and what its leader needs at once, in one cache line. The
// thread whose turn it is writes the plain fields, then hands the turn over with a release of
// sample; the other thread reads them once it has seen (an acquire) that the turn is its own.
struct alignas(64) Turn {
  std::atomic<int64_t> sample{0};  // kStopped: no more
  double P = 0;                    // the pressure the sample starts from
  double F_start = 0;              // the thrust of its start evaluation
  double Ee = 0, Ds = 0, Me = 0;   // the fixed-diameter values of the state after it
  bool failed = false;             // the sample failed_at did not converge (sample is kStopped)
  int64_t failed_at = 0;
};

// The whole state that the sample `sample` begins its trials with (after its start evaluation),
// written just after the turn is handed over: only a first trial evaluated again needs all of it.
// Two of them, for the samples of either parity: the state of sample n is written by the
// leader of n - 1 into the one the leader of n - 3, the same thread, wrote, and read by the
// leader of n before the turn comes back; so no thread waits to write one.
struct alignas(64) CommittedState {
  std::atomic<int64_t> sample{kNoSample};
  ThrustState model;
};

struct Shared {
  Shared(Run& r, int32_t l, std::vector<int32_t>& t, SolveProgress* p)
      : run(r), last(l), trials(t), progress(p) {}

  Run& run;
  int32_t last;
  std::vector<int32_t>& trials;
  SolveProgress* progress;
  Posts posts;
  Turn turn;
  CommittedState state[2];
  ThrustState failed_model;  // the state the sample failed_at left

  CommittedState& state_of(int64_t sample) { return state[sample & 1]; }
};

// Waits until the counter holds `want` or more, or the solve stops; false when it stopped.
bool wait_for(const std::atomic<int64_t>& counter, int64_t want, const Turn& turn) {
  Backoff backoff;
  while (counter.load(std::memory_order_acquire) < want) {
    if (turn.sample.load(std::memory_order_acquire) == kStopped) return false;
    backoff.pause();
  }
  return true;
}

// One of the two threads: the samples first, first + 2, ... each followed until its turn comes,
// then led and handed on.
class Worker final : public TrialListener {
 public:
  Worker(Shared& shared, int32_t first) : sh_(shared), first_(first) {}

  void pair_with(const Worker& other) { other_ = &other; }

  void run() {
    try {
      for (int32_t i = first_; i <= sh_.last; i += 2) {
        if (!follow(i) || !lead()) return;
      }
    } catch (...) {
      failure = std::current_exception();
      sh_.turn.sample.store(kStopped, std::memory_order_release);
    }
  }

  std::exception_ptr failure;  // what ended the thread, when an exception did
  int64_t exit_iterations() const { return memo_.exit_iterations; }

 private:
  // Evaluates the first trial of sample i from every pressure the leader of i - 1 posts, until
  // the turn of i comes. False when the solve stopped first.
  bool follow(int32_t i) {
    i_ = i;
    kept_ = false;
    const Inputs& in = sh_.run.in;
    const double Fm = sh_.run.s.F(i);
    uint64_t seen = 0;  // the post the latest first trial started from
    Backoff idle;
    for (;;) {
      const int64_t turn = sh_.turn.sample.load(std::memory_order_acquire);
      if (turn == kStopped) return false;
      if (turn == i) return true;
      const Posts::Post post = sh_.posts.read();
      if (quiet_sample(Fm) || post.sample != i - 1 || post.seq == seen) {
        idle.pause();
        continue;
      }
      idle.reset();
      seen = post.seq;
      it_ = SecantIteration(in, Fm, post.P);
      kept_ = false;
      if (!it_.trials_left()) continue;
      start_P_ = post.P;
      P_ = it_.next_trial();
      model_.Ee = model_.Ds = model_.Me = std::bit_cast<double>(kUnwritten);
      const Cancel cancel{&sh_.posts.seq(), seen};
      thrust_model(in, sh_.run.ch.Ag, P_, ThrustMode::trial, model_, &memo_, &cancel);
      kept_ = !cancel.requested() && !std::isnan(model_.Mopt);
    }
  }

  // The sample of the turn to its end, then the turn to the other thread and the sample into
  // the series. False when it did not converge (the other thread is then stopped).
  bool lead() {
    const Inputs& in = sh_.run.in;
    const double Ag = sh_.run.ch.Ag;
    Turn& t = sh_.turn;
    const double Fm = sh_.run.s.F(i_);
    const bool quiet = quiet_sample(Fm);
    int32_t k = 0;
    if (quiet) {
      if (!wait_for(sh_.state_of(i_).sample, i_, t)) return false;
      model_ = sh_.state_of(i_).model;
      P_ = in.pa;
    } else if (kept_ && same_bits(start_P_, t.P)) {
      if (std::bit_cast<uint64_t>(model_.Ee) == kUnwritten) model_.Ee = t.Ee;
      if (std::bit_cast<uint64_t>(model_.Ds) == kUnwritten) model_.Ds = t.Ds;
      if (std::bit_cast<uint64_t>(model_.Me) == kUnwritten) model_.Me = t.Me;
      sh_.posts.post(i_, P_);
      it_.start_thrust(t.F_start);
      k = it_.judge(model_.F_calc) ? it_.k()
                                   : run_trials(in, Ag, it_, P_, model_, nullptr, &memo_, this);
    } else {
      if (!wait_for(sh_.state_of(i_).sample, i_, t)) return false;
      model_ = sh_.state_of(i_).model;
      P_ = t.P;
      it_ = SecantIteration(in, Fm, P_);
      it_.start_thrust(t.F_start);
      k = run_trials(in, Ag, it_, P_, model_, nullptr, &memo_, this);
    }
    if (!quiet && k == 0) {
      t.P = P_;
      sh_.failed_model = model_;
      t.failed = true;
      t.failed_at = i_;
      t.sample.store(kStopped, std::memory_order_release);
      sh_.posts.post(kNoSample, 0);  // cuts the follower's work short
      return false;
    }
    const SampleValues v = quiet ? quiet_values(in) : solved_values(in, Ag, model_, P_);
    const int32_t next = i_ + 1;
    t.P = P_;
    if (next <= sh_.last && !quiet_sample(sh_.run.s.F(next))) {
      thrust_model(in, Ag, P_, ThrustMode::start, model_, &memo_);
      t.F_start = model_.F_calc;
    }
    t.Ee = model_.Ee;
    t.Ds = model_.Ds;
    t.Me = model_.Me;
    t.sample.store(next, std::memory_order_release);
    CommittedState& state = sh_.state_of(next);
    state.model = model_;
    state.sample.store(next, std::memory_order_release);
    store_sample(sh_.run, i_, k, v, sh_.trials);
    stored_.store(i_, std::memory_order_release);
    if (sh_.progress != nullptr && progress_point(sh_.run, i_)) {
      // The other thread stores the sample before after it has handed over the turn.
      if (other_->first_ < i_ && !wait_for(other_->stored_, i_ - 1, t)) return false;
      sh_.progress->publish(i_);
    }
    return true;
  }

  void trial(double P_trial) override { sh_.posts.post(i_, P_trial); }

  Shared& sh_;
  const int32_t first_;
  const Worker* other_ = nullptr;
  alignas(64) std::atomic<int64_t> stored_{kNoSample};  // the latest sample stored
  int32_t i_ = 0;                                       // the sample followed or led
  SecantIteration it_{sh_.run.in, 0, 0};                // its iteration
  bool kept_ = false;   // its first trial is evaluated, from start_P_
  double start_P_ = 0;  // the pressure that first trial started from
  double P_ = 0;        // the current pressure
  ThrustState model_;
  ThrustMemo memo_;
};

}  // namespace

// The second thread: it runs the worker each stretch hands it, and waits between stretches.
struct TwoThreadSolver::Helper {
  std::jthread thread;
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<uint64_t> posted{0};    // stretches handed over
  std::atomic<uint64_t> finished{0};  // stretches whose worker has returned
  Worker* job = nullptr;              // the worker of the stretch posted last
  std::atomic<bool> quit{false};      // set under the mutex

  // Waits until ready() holds: spinning a little (the next stretch on two threads follows at
  // once), then yielding the core, then asleep until told.
  template <class Ready>
  void wait(Ready ready) {
    Backoff backoff;
    for (int k = 0; k < 4096; ++k) {
      if (ready()) return;
      backoff.pause();
    }
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, ready);
  }

  void tell() {
    { const std::lock_guard<std::mutex> lock(mutex); }
    changed.notify_all();
  }

  void serve() {
    set_flush_to_zero();
    for (uint64_t seen = 0;;) {
      wait([&] { return quit.load() || posted.load(std::memory_order_acquire) > seen; });
      if (quit.load()) return;
      seen = posted.load(std::memory_order_acquire);
      job->run();
      finished.store(seen, std::memory_order_release);
      tell();
    }
  }
};

TwoThreadSolver::TwoThreadSolver() = default;

TwoThreadSolver::~TwoThreadSolver() {
  if (!helper_ || !helper_->thread.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(helper_->mutex);
    helper_->quit.store(true);
  }
  helper_->changed.notify_all();
  helper_->thread.join();
}

bool TwoThreadSolver::solve(Run& run, SolveChain& chain, int32_t last, std::vector<int32_t>& trials,
                            SolveProgress* progress) {
  if (chain.next > last) return true;
  if (!helper_) {
    helper_ = std::make_unique<Helper>();
    Helper& h = *helper_;
    if (!start_thread(h.thread, [&h] { h.serve(); }))
      return solve_in_order(run, chain, last, trials, progress);
  }
  if (!helper_->thread.joinable()) return solve_in_order(run, chain, last, trials, progress);
  Shared sh{run, last, trials, progress};
  // The start evaluation of the first sample, as its leader would have had it made.
  ThrustState model = chain.model;
  if (!quiet_sample(run.s.F(chain.next))) {
    thrust_model(run.in, run.ch.Ag, chain.P, ThrustMode::start, model, &chain.memo);
    sh.turn.F_start = model.F_calc;
  }
  sh.turn.P = chain.P;
  sh.turn.Ee = model.Ee;
  sh.turn.Ds = model.Ds;
  sh.turn.Me = model.Me;
  sh.state_of(chain.next).model = model;
  sh.state_of(chain.next).sample.store(chain.next, std::memory_order_relaxed);
  sh.turn.sample.store(chain.next, std::memory_order_relaxed);
  Worker here(sh, chain.next);
  Worker there(sh, chain.next + 1);
  here.pair_with(there);
  there.pair_with(here);
  Helper& h = *helper_;
  uint64_t stretch = 0;
  {
    const std::lock_guard<std::mutex> lock(h.mutex);
    h.job = &there;
    stretch = h.posted.load(std::memory_order_relaxed) + 1;
    h.posted.store(stretch, std::memory_order_release);
  }
  h.changed.notify_all();
  here.run();
  h.wait([&] { return h.finished.load(std::memory_order_acquire) >= stretch; });
  if (here.failure) std::rethrow_exception(here.failure);
  if (there.failure) std::rethrow_exception(there.failure);
  chain.memo.exit_iterations += here.exit_iterations() + there.exit_iterations();
  const bool failed = sh.turn.failed;
  chain.next = failed ? static_cast<int32_t>(sh.turn.failed_at) : last + 1;
  chain.P = sh.turn.P;
  chain.model = failed ? sh.failed_model : sh.state_of(int64_t{last} + 1).model;
  return !failed;
}

bool solve_on_two_threads(Run& run, SolveChain& chain, int32_t last, std::vector<int32_t>& trials,
                          SolveProgress* progress) {
  TwoThreadSolver solver;
  return solver.solve(run, chain, last, trials, progress);
}

}  // namespace korvel
