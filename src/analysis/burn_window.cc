/*
 * Runs the burn-window phase on the shared Run: input is checked first, then the window indices
 * are settled, then the zero runs of F are interpolated, and only then are the extremes searched
 * and logged. The order matters, since filling and search both walk i_ti..i_tf, and a dropout not
 * yet filled could pass for the smallest thrust. Sample numbers count from 1, so index 0 marks
 * that no sample was found.
 */
#include "analysis/burn_window.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "analysis/automatic_definition.h"
#include "analysis/fill_gaps.h"
#include "core/errors.h"
#include "core/paths.h"
#include "text/layout.h"

namespace korvel {

namespace {

std::string shown(double x) {
  // The shortest text that reads back as the same double takes at most 24 characters, so 32 hold
  // it and res.ec needs no check.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, res.ptr);
}

// The later phases index the series with i_ti and i_tf: refuse input that leaves either without
// a sample. With the automatic definition a seed that no sample gave starts at the first sample.
void check_window_inputs(Run& run) {
  const Inputs& in = run.in;
  const std::string case_file = input_path(in.arquivo_caso);
  if (run.rec.nc == 0) {
    if (in.nmax < 0) {
      throw CaseError("ERRO: nmax = " + std::to_string(in.nmax) + " em " + case_file +
                      ": nenhuma linha do registro da celula de carga e lida (nc = 0)");
    }
    throw CaseError("ERRO: o registro da celula de carga " + input_path(in.original) +
                    " esta vazio (nc = 0)");
  }
  // Written as a negation so that a NaN w is refused too; the same holds for ti and tf below.
  if (!(in.w > 0)) {
    throw CaseError("ERRO: w = " + std::to_string(in.w) + " em " + case_file +
                    ": a frequencia de aquisicao deve ser maior que zero");
  }
  if (in.automatico != 1) {
    for (const auto& [name, value] : {std::pair{"ti", in.ti}, std::pair{"tf", in.tf}}) {
      if (!(value >= 0)) {
        throw CaseError(std::string("ERRO: ") + name + " = " + shown(value) + " s em " + case_file +
                        ": sem a definicao automatica, ti e tf nao podem ser negativos");
      }
    }
    return;
  }
  if (run.win.i_ti == 0) run.win.i_ti = 1;
  if (run.win.i_tf == 0) run.win.i_tf = 1;
}

// The literals are split after some escapes because a hex escape takes in every hex digit that
// follows: unsplit, \xE9 would swallow the d of "dio".
void write_window_record(const Run& run, Output& log) {
  // clang-format off
  static const Layout record(
      "('fm  = fluxo de massa m\xE9" "dio = M/tq (g/s) = ',1PE15.6,/,"
      "'Fmin = empuxo m\xED" "nimo (N) = ',1PE15.6,/,"
      "'tmin-ti = tempo corrigido do empuxo m\xED" "nimo (s) = ',1PE15.7,/,"
      "'tmin    = tempo original do empuxo m\xED" "nimo (s)  = ',1PE15.7,/,"
      "'Fmax = empuxo m\xE1" "ximo (N) = ',1PE15.6,/,"
      "'tmax-ti = tempo corrigido do empuxo m\xE1" "ximo (s) = ',1PE15.7,/,"
      "'tmax    = tempo original do empuxo m\xE1" "ximo (s)  = ',1PE15.7,/,"
      "'nmax = n\xFA" "mero m\xE1" "ximo de pontos para a curva de empuxo = ',I8,/,"
      "'nc = n\xFA" "mero de pontos da curva processada = ',I6)");
  // clang-format on
  const Inputs& in = run.in;
  const Window& win = run.win;
  // The values must keep the order of the layout's nine fields. The factor 1000 turns kg into g: M
  // = 0.5 over 2 s logs 250 g/s.
  write_record(log, record,
               {1000 * in.M / (in.tf - in.ti), win.Fmin, win.tmin - in.ti, win.tmin, win.Fmax,
                win.tmax - in.ti, win.tmax, in.nmax, run.rec.nc});
}

}  // namespace

void find_extremes(Run& run) {
  Window& win = run.win;
  const Series& F = run.s.F;
  int32_t i_max = 0;
  int32_t i_min = 0;
  for (int32_t i = win.i_ti; i <= win.i_tf; ++i) {
    if (std::isnan(F(i))) continue;
    // Testing for 0 first keeps F from being read at index 0.
    if (i_max == 0 || F(i) > F(i_max)) i_max = i;
    if (i_min == 0 || F(i) < F(i_min)) i_min = i;
  }
  // A window with no usable sample leaves Fmax hugely negative, Fmin hugely positive and both
  // times 0.
  constexpr double kHuge = std::numeric_limits<double>::max();
  win.Fmax = i_max != 0 ? F(i_max) : -kHuge;
  win.tmax = i_max != 0 ? run.s.t(i_max) : 0;
  win.Fmin = i_min != 0 ? F(i_min) : kHuge;
  win.tmin = i_min != 0 ? run.s.t(i_min) : 0;
}

void burn_window(Run& run, Output& log, Console& console) {
  check_window_inputs(run);
  if (run.in.automatico == 1) automatic_definition(run, log, console);
  fill_gaps(run.s.F, run.win.i_ti, run.win.i_tf);
  find_extremes(run);
  write_window_record(run, log);
}

}  // namespace korvel
