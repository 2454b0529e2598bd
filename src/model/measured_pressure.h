#pragma once
// The measured chamber pressure held against the thrust and the model, over the burn window:
// the characteristic velocity c* = Ag * integral(Pm dt) / M and the model's at the same pressures
// (Pm Ag over the model's choked throat flow, condensed phase included); the thrust coefficient
// Cf = It / (Ag * integral(Pm dt)) and the model's, integral(F dt) / (Ag * integral(P0 dt)); the
// reconstructed P0 against Pm. Only for a record with its pressure channel.
// Reads: Pm, F, P0, t, dt, nc, i_ti, i_tf, It, M, pa, Dg, propellant, Ag, the certification's
// 5 % crossings. Writes: mp.

#include <cstdint>
#include <span>
#include <vector>

#include "core/run.h"

namespace korvel {

void measure_pressure(Run& run);

// The middle value (the mean of the two middle ones for an even count); NaN when empty. The
// values are reordered.
double median(std::vector<double>& values);

// Time integral from ta to tb of the samples y (y[0] at t = 0, one every dt seconds), linear
// between samples, by trapezoids; ta and tb within the samples, ta <= tb.
double integral_between(std::span<const double> y, double dt, double ta, double tb);

// The shift k in samples, within -most..most, of b that brings b(i + k) nearest to a(i) over
// i = first..last (0-based; the mean square of the differences, every stride-th i), refined
// between samples by a parabola through the three around the best; in samples.
double best_shift(std::span<const double> a, std::span<const double> b, std::size_t first,
                  std::size_t last, int32_t most, std::size_t stride = 1);

// The model's characteristic velocity at the chamber pressure P: P * Ag / mdot of the choked
// throat, (1 + Xc) included; it does not depend on Ag.
double model_cstar(int32_t propellant, double P);

}  // namespace korvel
