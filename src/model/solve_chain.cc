/*
 * Solves window samples in order by a relaxed secant iteration on the chamber pressure.
 * iterate_sample evaluates the model at the pressure left by the sample before, then run_trials
 * alternates next_trial, thrust_model and judge until the step is small enough. The accepted state
 * becomes series values, which are stored before progress is told.
 */
#include "model/solve_chain.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/thrust_model.h"

namespace korvel {

namespace {

// The number of trials a sample may use: the integer part of itmax, 0 when below 1 (a NaN
// included), capped so that the trial counter stays a 32-bit integer.
int32_t trial_limit(double itmax) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max() - 1;
  if (!(itmax >= 1)) return 0;
  // Checked before the cast, because converting a double beyond the integer range is undefined.
  if (itmax >= kMax) return kMax;
  return static_cast<int32_t>(itmax);
}

constexpr int32_t kPublishEvery = 16384;  // samples between two reports of the progress

}  // namespace

SecantIteration::SecantIteration(const Inputs& in, double Fm, double P_start)
    : in_(&in), Fm_(Fm), N_(trial_limit(in.itmax)), P_(P_start), P_prev_(P_start), step_(in.dP0) {}

double SecantIteration::next_trial() {
  // With the current pressure 100 Pa above pa and a step of -150 Pa, the trial is moved to pa + 50
  // Pa.
  double P_trial = P_ + step_;
  // A trial at or below pa (or NaN) would leave the model without a Mach number.
  if (!(P_trial > in_->pa)) P_trial = in_->pa + 0.5 * (P_ - in_->pa);
  P_ = P_trial;
  return P_trial;
}

bool SecantIteration::judge(double F_trial) {
  // The secant slope times the relaxed thrust error: going from 1.0 to 1.1 MPa raises the thrust
  // from 100 to 110 N, so for Fm = 121 N and relax = 0.5 the step is 10000 * 0.5 * 11 = 55000 Pa.
  step_ = ((P_prev_ - P_) / (F_prev_ - F_trial)) * in_->relax * (Fm_ - F_trial);
  // On success the step is not applied, so P_ stays the pressure F_trial belongs to. A NaN step
  // fails this test, and next_trial then goes half way to pa.
  if (std::fabs(step_ / P_) < in_->tol) return true;
  ++k_;
  P_prev_ = P_;
  F_prev_ = F_trial;
  return false;
}

int32_t run_trials(const Inputs& in, double Ag, SecantIteration& it, double& P, ThrustState& model,
                   std::vector<double>* trials, ThrustMemo* memo, TrialListener* listener) {
  while (it.trials_left()) {
    const double P_trial = it.next_trial();
    P = P_trial;
    if (trials != nullptr) trials->push_back(P_trial);
    if (listener != nullptr) listener->trial(P_trial);
    thrust_model(in, Ag, P_trial, ThrustMode::trial, model, memo);
    if (it.judge(model.F_calc)) return it.k();
  }
  return 0;
}

int32_t iterate_sample(const Inputs& in, double Ag, double Fm, double& P, ThrustState& model,
                       std::vector<double>* trials, ThrustMemo* memo, TrialListener* listener) {
  thrust_model(in, Ag, P, ThrustMode::start, model, memo);
  SecantIteration it(in, Fm, P);
  it.start_thrust(model.F_calc);
  return run_trials(in, Ag, it, P, model, trials, memo, listener);
}

SampleValues solved_values(const Inputs& in, double Ag, const ThrustState& m, double P) {
  SampleValues v;
  v.fm = m.mdot;
  v.P0 = P;
  v.FP = (m.pe - in.pa) * Ag;
  // Chosen so that fm * c_inst equals the full modelled thrust, momentum and pressure parts
  // together; FP must be set first.
  v.c_inst = m.V + v.FP / m.mdot;
  v.FQML = m.mdot * m.V;
  return v;
}

SampleValues quiet_values(const Inputs& in) {
  SampleValues v;
  v.P0 = in.pa;
  return v;
}

void store_sample(Run& run, int32_t i, int32_t k, const SampleValues& v,
                  std::vector<int32_t>& trials) {
  run.s.fm(i) = v.fm;
  run.s.P0(i) = v.P0;
  run.s.FP(i) = v.FP;
  run.s.c_inst(i) = v.c_inst;
  run.s.FQML(i) = v.FQML;
  trials[static_cast<std::size_t>(i - run.win.i_ti)] = k;
}

bool progress_point(const Run& run, int32_t i) {
  // With i_ti = 100 the first point is sample 16483, the 16384th of the window.
  return (i - run.win.i_ti) % kPublishEvery == kPublishEvery - 1;
}

void commit_sample(Run& run, int32_t i, int32_t k, const SampleValues& v,
                   std::vector<int32_t>& trials, SolveProgress* progress) {
  store_sample(run, i, k, v, trials);
  if (progress != nullptr && progress_point(run, i)) progress->publish(i);
}

bool solve_in_order(Run& run, SolveChain& chain, int32_t last, std::vector<int32_t>& trials,
                    SolveProgress* progress) {
  for (; chain.next <= last; ++chain.next) {
    const int32_t i = chain.next;
    const double Fm = run.s.F(i);
    if (quiet_sample(Fm)) {
      // At P = pa the Mach number is 0, so the next sample starts from zero modelled thrust.
      chain.P = run.in.pa;
      commit_sample(run, i, 0, quiet_values(run.in), trials, progress);
      continue;
    }
    const int32_t k =
        iterate_sample(run.in, run.ch.Ag, Fm, chain.P, chain.model, nullptr, &chain.memo);
    // Leaving before the loop's increment keeps chain.next on the failed sample.
    if (k == 0) return false;
    chain.evaluations += k;
    commit_sample(run, i, k, solved_values(run.in, run.ch.Ag, chain.model, chain.P), trials,
                  progress);
  }
  return true;
}

}  // namespace korvel
