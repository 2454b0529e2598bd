#pragma once
// The plots of `korvel taxa`: the burn rate against the chamber pressure on log axes, the points
// and the fitted law r = a P^n as a straight line over the pressures of its fit, drawn by gnuplot
// into a 1280 x 720 PNG image. The scripts (UTF-8) hold their points inline, so they run again
// without the folders:
// - a firing: ./gnu/korvel_taxa.gnu in its folder, the steady samples and the c* law, into
//   ./resultados/<caso>_taxa.png;
// - several: taxa.gnu beside taxa.txt, every firing's steady samples, the firings' (Pmed, rmed)
//   and both laws, into taxa.png there.
// A plotter that cannot be started, fails, outlives its time limit or leaves no image gives a
// warning, never a failure.

#include <string>
#include <vector>

#include "burnrate/burn_rate.h"
#include "burnrate/burn_rate_report.h"
#include "plots/run_command.h"

namespace korvel {

std::string firing_plot_script(const FiringResult& r);
std::string combined_plot_script(const std::vector<NamedFiring>& firings, const CombinedLaw& law,
                                 const std::string& folder);

// Write the script and run the plotter on it, in the working folder (the firing's). Each returns
// the warning line (ASCII, beginning with AVISO), or "" when the image is there.
std::string draw_firing_plot(const FiringResult& r, const PlotterOptions& plotter);
std::string draw_combined_plot(const std::vector<NamedFiring>& firings, const CombinedLaw& law,
                               const std::string& folder, const PlotterOptions& plotter);

}  // namespace korvel
