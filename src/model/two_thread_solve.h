#pragma once
// The window samples solved on two threads, with the results of the in-order solve bit for bit:
// the same series, trial counts, final pressure and thrust-model state, and, when a sample does
// not converge, the same sample failing with the same samples committed before it.
//
// A sample depends on the one before only through the pressure it starts from, the last trial
// pressure of the sample before, and through the thrust-model state. Its first trial lies dP0
// above that pressure, which is known when the last trial of the sample before starts, one
// thrust-model evaluation before its convergence is known; a trial evaluation renews all of the
// state but Ee, Ds and Me unless its Mopt is NaN. The protocol:
//
// 1. The two threads take the samples in turn. The thread whose turn it is, the leader, solves
//    its sample and posts every trial pressure before it evaluates it.
// 2. The other thread, the follower, evaluates the first trial of the next sample from each
//    pressure the leader posts, on a state of its own whose Ee, Ds and Me are marked unwritten.
//    A newer post cancels that evaluation (the exit-Mach Newton looks for one at every
//    iteration) and the follower starts again from the newer pressure.
// 3. When its sample has converged, the leader makes the start evaluation of the next sample on
//    its own state (which holds the throat flow at that pressure), hands over the turn with the
//    start pressure, the start thrust and the state, then stores its sample (series, trial
//    count, progress). Only the thread whose turn it is hands the turn on, so the samples are
//    committed strictly in order.
// 4. When its turn comes, the follower keeps its first trial only when it was evaluated from the
//    start pressure bit for bit, was not cancelled and had a Mopt that is a number; it takes the
//    Ee, Ds and Me it has not written from the state handed over, judges the trial against the
//    start thrust and goes on as the leader. Otherwise it evaluates the first trial again, on
//    the state handed over.
// 5. A sample that does not converge ends the solve: the leader hands over no turn and stops
//    the other thread, which stores nothing more.
// A quiet sample (no thrust) starts from no pressure: the thread whose turn it is stores it.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/run.h"
#include "core/solve_progress.h"
#include "model/solve_chain.h"

namespace korvel {

// The contract of solve_in_order, on this thread and one more. Where no second thread can start,
// on this thread alone.
bool solve_on_two_threads(Run& run, SolveChain& chain, int32_t last, std::vector<int32_t>& trials,
                          SolveProgress* progress);

// The same, stretch after stretch (with stretches on one thread between them, as a run that
// chooses has), the second thread kept from one stretch to the next: a thread started for each
// stretch waits, on a loaded machine, for a core at every start. Between stretches it waits for
// the next, spinning a little and then asleep.
class TwoThreadSolver {
 public:
  TwoThreadSolver();
  ~TwoThreadSolver();  // ends the second thread
  TwoThreadSolver(const TwoThreadSolver&) = delete;
  TwoThreadSolver& operator=(const TwoThreadSolver&) = delete;

  // The contract of solve_on_two_threads for chain.next..last.
  bool solve(Run& run, SolveChain& chain, int32_t last, std::vector<int32_t>& trials,
             SolveProgress* progress);

 private:
  struct Helper;
  std::unique_ptr<Helper> helper_;
};

}  // namespace korvel
