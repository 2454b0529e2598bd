/*
 * Finds the chamber pressure of each window sample from its measured thrust, then compares the
 * integrated mass flow, exhaust velocity and thrust with the measured totals. The throat area,
 * burn time and experimental means go into the run's Chamber first, since the solve and the
 * comparison read them. A SolveChain carries pressure and model state from sample to sample, on
 * one thread or two. Trial counts are gathered in a vector and logged after the solve, also when a
 * sample fails to converge.
 */
#include "model/reconstruction.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/constants.h"
#include "core/parallel_rows.h"
#include "core/worker_threads.h"
#include "model/solve_chain.h"
#include "model/solve_choice.h"
#include "model/two_thread_solve.h"
#include "text/layout.h"

namespace korvel {

namespace {

// clang-format off
constexpr char kStartMessage[] = "vai come\xE7" "ar o c\xE1" "lculo de c e Is";
// The literal is split after a hex escape because the escape would otherwise take in a following
// letter such as the a of "ar" as another hex digit.
constexpr char kCurveMessage[] = "vai come\xE7" "ar o c\xE1" "lculo da curva de velocidade de "
    "ejecao efetiva, fluxo de massa e press\xE3" "o de estagna\xE7\xE3" "o";
constexpr char kStepsMessage[] = "k, j (passos at\xE9" " convergir a dada for\xE7" "a e ponto de "
    "for\xE7" "a analisado";
// clang-format on

[[noreturn]] void stop_not_converged(Console& console) {
  static const Layout layout("(/,A,/,A)");
  write_record(console.screen, layout,
               {"ERRO 01- Metodo de calculo da pressao de estagnacao nao convergiu!!",
                "Entre em contato com o suporte"});
  pause_and_stop(console, " ");
}

// The (i, k) records of the samples i_ti..last, k from trials (0 for a quiet sample).
void write_trial_counts(Output& log, const Run& run, int32_t last,
                        const std::vector<int32_t>& trials) {
  const int32_t first = run.win.i_ti;
  write_rows(log, first, last, [&](Output& rows, int64_t i) {
    write_list(rows, {static_cast<int32_t>(i), trials[static_cast<std::size_t>(i - first)]});
  });
}

// The trials the samples first..last evaluated (quiet samples evaluate none).
int64_t trials_of(const std::vector<int32_t>& trials, int32_t first, int32_t from, int32_t to) {
  int64_t sum = 0;
  // first is the window start that trials[0] stands for, not the start of the sum: with first =
  // 100 and from = 105 the sum begins at trials[5].
  for (int32_t i = from; i <= to; ++i) sum += trials[static_cast<std::size_t>(i - first)];
  return sum;
}

void reconstruct_samples(Run& run, Output& log, Console& console, SolveProgress* progress,
                         Speculation speculation) {
  const int32_t last = run.win.i_tf;
  // An empty window solves and logs nothing; returning here also keeps the size of trials below
  // from being zero or negative.
  if (last < run.win.i_ti) return;
  // The log records of the samples are formatted after the loop, together.
  std::vector<int32_t> trials(static_cast<std::size_t>(int64_t{last} - run.win.i_ti + 1));
  SolveChain chain;
  chain.next = run.win.i_ti;
  // Starting 100 Pa above ambient gives the first sample's start evaluation a Mach number above
  // zero.
  chain.P = run.in.pa + 100.0;
  chain.model = run.ch.model;
  if (usable_cores() < 2) speculation = Speculation::off;
  bool converged = true;
  if (speculation == Speculation::automatic) {
    SolveChoice choice;
    TwoThreadSolver two;
    while (converged && chain.next <= last) {
      const int32_t from = chain.next;
      // The sum is taken in 64 bits so that it cannot overflow near the largest sample index. From
      // sample 1 a full stretch ends at 4096, or at last if that comes sooner.
      const int32_t to =
          static_cast<int32_t>(std::min<int64_t>(last, int64_t{from} + SolveChoice::kStretch - 1));
      // The memo's count runs over the whole solve, so the stretch's own work is the difference
      // from this value.
      const int64_t iterations = chain.memo.exit_iterations;
      converged = choice.two_threads() ? two.solve(run, chain, to, trials, progress)
                                       : solve_in_order(run, chain, to, trials, progress);
      if (converged) {
        choice.took(trials_of(trials, run.win.i_ti, from, to),
                    chain.memo.exit_iterations - iterations);
      }
    }
  } else {
    converged = speculation == Speculation::on
                    ? solve_on_two_threads(run, chain, last, trials, progress)
                    : solve_in_order(run, chain, last, trials, progress);
  }
  // The chain worked on its own copy of the model state; it is handed back before the convergence
  // test, so a failed solve leaves its last state too.
  run.ch.model = chain.model;
  if (!converged) {
    // chain.next is the sample that failed, so the log ends with the one before it. This must come
    // before the stop, which does not return.
    write_trial_counts(log, run, chain.next - 1, trials);
    stop_not_converged(console);
  }
  // Progress points fall only every so many samples, so the end of the window is reported
  // separately.
  if (progress != nullptr) progress->publish(last);
  write_trial_counts(log, run, last, trials);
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
  // Each step joins samples i - 1 and i, hence the start one past i_ti. With dt = 0.01 and flows
  // of 2 and 4, the step adds 0.01 * 0.5 * 6 = 0.03.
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
  // Positive when the model falls short: 200 measured against 190 computed gives 5 %.
  ch.EIt = (run.imp.It - ch.It_num) * 100 / run.imp.It;
  static const Layout row("(A,10(1P,E13.5))");
  write_record(log, row, {"Valores numericos", ch.fm_num, ch.c_num, ch.It_num});
  write_record(log, row, {"Valores experimentais", fm_exp, c_exp, run.imp.It});
  write_record(log, row,
               {"Erros Percentuais", (fm_exp - ch.fm_num) * 100 / fm_exp,
                (c_exp - ch.c_num) * 100 / c_exp, ch.EIt});
}

}  // namespace

void reconstruct_pressure(Run& run, Output& log, Console& console, SolveProgress* progress,
                          Speculation speculation) {
  Chamber& ch = run.ch;
  write_message(log, kStartMessage);
  ch.c = run.imp.It / run.in.M;
  ch.tq = run.in.tf - run.in.ti;
  ch.Fmed = run.imp.It / ch.tq;
  write_message(log, kCurveMessage);
  write_message(log, kStepsMessage);
  // The throat area has to be set before the samples are solved, as every evaluation of the model
  // uses it.
  ch.Ag = kQuarterPi * run.in.Dg * run.in.Dg;
  reconstruct_samples(run, log, console, progress, speculation);
  if (progress != nullptr) progress->end();
  compare_with_experiment(run, log);
}

}  // namespace korvel
