#include "model/reconstruction.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/constants.h"
#include "core/parallel_rows.h"
#include "model/thrust_model.h"
#include "text/layout.h"

namespace korvel {

namespace {

// clang-format off
constexpr char kStartMessage[] = "vai come\xE7" "ar o c\xE1" "lculo de c e Is";
constexpr char kCurveMessage[] = "vai come\xE7" "ar o c\xE1" "lculo da curva de velocidade de "
    "ejecao efetiva, fluxo de massa e press\xE3" "o de estagna\xE7\xE3" "o";
constexpr char kStepsMessage[] = "k, j (passos at\xE9" " convergir a dada for\xE7" "a e ponto de "
    "for\xE7" "a analisado";
// clang-format on

// The number of trials a sample may use: the integer part of itmax, 0 when below 1 (a NaN
// included), capped so that the trial counter stays a 32-bit integer.
int32_t trial_limit(double itmax) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max() - 1;
  if (!(itmax >= 1)) return 0;
  if (itmax >= kMax) return kMax;
  return static_cast<int32_t>(itmax);
}

[[noreturn]] void stop_not_converged(Console& console) {
  static const Layout layout("(/,A,/,A)");
  write_record(console.screen, layout,
               {"ERRO 01- Metodo de calculo da pressao de estagnacao nao convergiu!!",
                "Entre em contato com o suporte"});
  pause_and_stop(console, " ");
}

// A window sample without thrust is not iterated: it keeps the ambient pressure and no flow.
void store_quiet_sample(Run& run, int32_t i) {
  run.s.P0(i) = run.in.pa;
  run.s.fm(i) = 0;
  run.s.FP(i) = 0;
  run.s.c_inst(i) = 0;
  run.s.FQML(i) = 0;
}

void store_solved_sample(Run& run, int32_t i, double P) {
  const ThrustState& m = run.ch.model;
  run.s.fm(i) = m.mdot;
  run.s.P0(i) = P;
  run.s.FP(i) = (m.pe - run.in.pa) * run.ch.Ag;
  run.s.c_inst(i) = m.V + run.s.FP(i) / m.mdot;
  run.s.FQML(i) = m.mdot * m.V;
}

}  // namespace

int32_t iterate_sample(const Inputs& in, double Ag, double Fm, double& P, ThrustState& model,
                       std::vector<double>* trials, ThrustMemo* memo) {
  const int32_t N = trial_limit(in.itmax);
  thrust_model(in, Ag, P, ThrustMode::start, model, memo);
  double P_prev = P;
  double F_prev = model.F_calc;
  double step = in.dP0;
  for (int32_t k = 1; k <= N; ++k) {
    double P_trial = P + step;
    // A trial at or below pa (or NaN) would leave the model without a Mach number: go half way
    // from the current pressure down to pa instead.
    if (!(P_trial > in.pa)) P_trial = in.pa + 0.5 * (P - in.pa);
    P = P_trial;
    if (trials != nullptr) trials->push_back(P_trial);
    thrust_model(in, Ag, P_trial, ThrustMode::trial, model, memo);
    const double F_trial = model.F_calc;
    step = ((P_prev - P_trial) / (F_prev - F_trial)) * in.relax * (Fm - F_trial);
    if (std::fabs(step / P_trial) < in.tol) return k;
    P_prev = P_trial;
    F_prev = F_trial;
  }
  return 0;
}

namespace {

// The (i, k) records of the samples i_ti..last, k from trials (0 for a quiet sample).
void write_trial_counts(Output& log, const Run& run, int32_t last,
                        const std::vector<int32_t>& trials) {
  const int32_t first = run.win.i_ti;
  write_rows(log, first, last, [&](Output& rows, int64_t i) {
    write_list(rows, {static_cast<int32_t>(i), trials[static_cast<std::size_t>(i - first)]});
  });
}

constexpr int32_t kPublishEvery = 16384;  // samples between two reports of the progress

void reconstruct_samples(Run& run, Output& log, Console& console, SolveProgress* progress) {
  if (run.win.i_tf < run.win.i_ti) return;
  // The log records of the samples are formatted after the loop, together.
  std::vector<int32_t> trials(static_cast<std::size_t>(int64_t{run.win.i_tf} - run.win.i_ti + 1));
  double P = run.in.pa + 100.0;
  ThrustMemo memo;
  for (int32_t i = run.win.i_ti; i <= run.win.i_tf; ++i) {
    const double Fm = run.s.F(i);
    int32_t k = 0;
    if (Fm <= 0) {  // a NaN thrust is iterated like any other
      store_quiet_sample(run, i);
      P = run.in.pa;
    } else {
      k = iterate_sample(run.in, run.ch.Ag, Fm, P, run.ch.model, nullptr, &memo);
      if (k == 0) {
        write_trial_counts(log, run, i - 1, trials);
        stop_not_converged(console);
      }
      store_solved_sample(run, i, P);
    }
    trials[static_cast<std::size_t>(i - run.win.i_ti)] = k;
    if (progress != nullptr && (i - run.win.i_ti) % kPublishEvery == kPublishEvery - 1) {
      progress->publish(i);
    }
  }
  if (progress != nullptr) progress->publish(run.win.i_tf);
  write_trial_counts(log, run, run.win.i_tf, trials);
}

// Trapezoid integrals over the window samples i_ti..i_tf (0 when the window has one sample or
// none) of fm, c_inst and fm*c_inst.
struct Integrals {
  double fm = 0;
  double c_inst = 0;
  double thrust = 0;
};

Integrals integrate_window(const Run& run) {
  Integrals sum;
  const double dt = run.rec.dt;
  const Samples& s = run.s;
  for (int32_t i = run.win.i_ti + 1; i <= run.win.i_tf; ++i) {
    sum.fm += dt * 0.5 * (s.fm(i - 1) + s.fm(i));
    sum.c_inst += dt * 0.5 * (s.c_inst(i - 1) + s.c_inst(i));
    sum.thrust += dt * 0.5 * (s.fm(i - 1) * s.c_inst(i - 1) + s.fm(i) * s.c_inst(i));
  }
  return sum;
}

void compare_with_experiment(Run& run, Output& log) {
  Chamber& ch = run.ch;
  const Integrals sum = integrate_window(run);
  ch.fm_num = sum.fm / ch.tq;
  ch.c_num = sum.c_inst / ch.tq;
  ch.It_num = sum.thrust;
  const double fm_exp = run.in.M / ch.tq;
  const double c_exp = ch.c;  // It / M
  ch.EIt = (run.imp.It - ch.It_num) * 100 / run.imp.It;
  static const Layout row("(A,10(1P,E13.5))");
  write_record(log, row, {"Valores numericos", ch.fm_num, ch.c_num, ch.It_num});
  write_record(log, row, {"Valores experimentais", fm_exp, c_exp, run.imp.It});
  write_record(log, row,
               {"Erros Percentuais", (fm_exp - ch.fm_num) * 100 / fm_exp,
                (c_exp - ch.c_num) * 100 / c_exp, ch.EIt});
}

}  // namespace

void reconstruct_pressure(Run& run, Output& log, Console& console, SolveProgress* progress) {
  Chamber& ch = run.ch;
  write_message(log, kStartMessage);
  ch.c = run.imp.It / run.in.M;
  ch.tq = run.in.tf - run.in.ti;
  ch.Fmed = run.imp.It / ch.tq;
  write_message(log, kCurveMessage);
  write_message(log, kStepsMessage);
  ch.Ag = kQuarterPi * run.in.Dg * run.in.Dg;
  reconstruct_samples(run, log, console, progress);
  if (progress != nullptr) progress->end();
  compare_with_experiment(run, log);
}

}  // namespace korvel
