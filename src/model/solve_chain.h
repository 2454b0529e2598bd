#pragma once
// The window samples solved one after the other, each from the pressure and the thrust-model
// state that the sample before left: the pieces the plain solve and the two-thread solve share.
// A sample's values are committed in sample order: stored in the series, its trial count kept
// for the log, the progress told.

#include <cstdint>
#include <vector>

#include "core/run.h"
#include "core/solve_progress.h"
#include "model/thrust_model.h"

namespace korvel {

// Hears of every trial pressure before it is evaluated.
class TrialListener {
 public:
  virtual void trial(double P_trial) = 0;

 protected:
  ~TrialListener() = default;
};

// One sample's relaxed secant iteration toward the measured thrust Fm, step by step, from its
// start pressure: the first trial lies dP0 above it, every later one is the one before moved by
// the relaxed secant step through the last two evaluations; a trial at or below pa (or NaN) is
// moved half way from the current pressure down to pa instead. At most trunc(itmax) trials.
class SecantIteration {
 public:
  SecantIteration(const Inputs& in, double Fm, double P_start);
  // The thrust of the start evaluation, wanted before the first trial is judged.
  void start_thrust(double F_start) { F_prev_ = F_start; }
  bool trials_left() const { return k_ <= N_; }
  // The pressure of trial k, which becomes the current pressure.
  double next_trial();
  // The modelled thrust at trial k: true when the step it gives is below tol times the trial
  // pressure (strictly); k is then the trial count. Otherwise k moves on.
  bool judge(double F_trial);
  int32_t k() const { return k_; }
  double P() const { return P_; }  // the current pressure [Pa]

 private:
  const Inputs* in_;
  double Fm_;
  int32_t N_;
  int32_t k_ = 1;
  double P_;
  double P_prev_;
  double F_prev_ = 0;
  double step_;
};

// The trials of `it` from its next one on, each evaluated on `model`, until one converges
// (returns the trial count) or none is left (returns 0). P follows the current pressure. trials,
// when given, receives every trial pressure; memo, when given, carries the throat flow of the
// latest evaluation from one call to the next; listener, when given, hears of every trial.
int32_t run_trials(const Inputs& in, double Ag, SecantIteration& it, double& P, ThrustState& model,
                   std::vector<double>* trials = nullptr, ThrustMemo* memo = nullptr,
                   TrialListener* listener = nullptr);

// One sample: the start evaluation at the current pressure P (throat relations), then
// run_trials. P is left at the last trial. Returns the trial count, or 0 when no trial met tol.
int32_t iterate_sample(const Inputs& in, double Ag, double Fm, double& P, ThrustState& model,
                       std::vector<double>* trials = nullptr, ThrustMemo* memo = nullptr,
                       TrialListener* listener = nullptr);

// A window sample without thrust (F <= 0; a NaN thrust is iterated like any other) is not
// iterated: it keeps the ambient pressure and no flow, logs 0 trials, and the next sample starts
// from pa with the thrust-model state unchanged.
inline bool quiet_sample(double Fm) { return Fm <= 0; }

// The series values of one sample.
struct SampleValues {
  double fm = 0;      // mass flow [kg/s]
  double P0 = 0;      // chamber pressure [Pa]
  double FP = 0;      // pressure thrust [N]
  double c_inst = 0;  // effective exhaust velocity [m/s]
  double FQML = 0;    // momentum thrust [N]
};
// From the final evaluation m of a sample solved at P.
SampleValues solved_values(const Inputs& in, double Ag, const ThrustState& m, double P);
SampleValues quiet_values(const Inputs& in);

// Where an in-order solve of the window stands.
struct SolveChain {
  int32_t next = 0;   // the next sample to solve (the one that failed, after a failure)
  double P = 0;       // the pressure it starts from [Pa]
  ThrustState model;  // the thrust-model state it starts with
  int64_t evaluations =
      0;            // trials solve_in_order has evaluated, the start evaluations not counted
  ThrustMemo memo;  // the throat flow of this thread's latest evaluation; the Newton iterations
                    // of the solve (those of a two-thread solve's threads added at its end)
};

// trials[i - i_ti] = k and the values into the series.
void store_sample(Run& run, int32_t i, int32_t k, const SampleValues& v,
                  std::vector<int32_t>& trials);
// The samples after which the progress is told: one every so many.
bool progress_point(const Run& run, int32_t i);
// store_sample, then the progress told at a progress point.
void commit_sample(Run& run, int32_t i, int32_t k, const SampleValues& v,
                   std::vector<int32_t>& trials, SolveProgress* progress);

// Solves chain.next..last on this thread. False when a sample did not converge: chain.next is
// then that sample, chain.P and chain.model as its last trial left them.
bool solve_in_order(Run& run, SolveChain& chain, int32_t last, std::vector<int32_t>& trials,
                    SolveProgress* progress);

}  // namespace korvel
