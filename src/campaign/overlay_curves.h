#pragma once
// The curves of the campaign's overlay plots, whole: the window of each firing as its series
// file holds it (<caso>_serie.csv, written by the firing's own run), on the curve's scales. The
// campaign's process has only the firings' thinned curves (firing.h); the whole ones are read
// from their folders as the runs end (campaign/overlay_plots.h).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "campaign/firing.h"

namespace korvel {

// A point as Firing::curve holds it: time from the 5 % rise [s], thrust [N], reconstructed
// pressure [bar], measured pressure [bar] (NaN when the run has none).
using CurvePoint = std::array<double, 4>;

// The firing's whole curve, from <folder>/<series_csv>, each point computed as the firing's run
// computed its thinned one. Nothing when the file cannot be read or is not a series of that
// form, when it is not the firing's (its every curve_step-th row and its last are not the
// firing's curve: a folder run again since), or when a value the overlays draw is not a finite
// number (a curve with gaps is drawn as the firing's thinned one).
std::optional<std::vector<CurvePoint>> whole_curve(const std::string& folder, const Firing& f);

}  // namespace korvel
