#pragma once
// The overlay plots of a campaign: one gnuplot script, campanha_graficos.gnu, beside the
// campaign's reports, run by gnuplot (found on the PATH) into two 1280 x 720 PNG images,
// campanha_empuxo.png (the thrust) and campanha_pressao.png (the reconstructed chamber
// pressure). Every completed firing is one curve with its folder's name in the legend, shifted
// in time so that all curves rise through 5 % of their peak at t = 0. The curves are held in the
// script itself, so that it runs again without the folders: each firing's whole window, read
// back from its series file (campaign/overlay_curves.h), or, where the curves have rows enough
// (reduction_threshold()), the rows of it that draw the same pixels (the first, last, smallest
// and largest sample of each pixel column of the plot area, which the scripts fix by setting
// their margins and time axis, learned from the plotter; plots/pixel_columns.h). A firing whose
// series cannot be read whole is drawn from its thinned curve (Firing::curve).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "campaign/folder_pool.h"
#include "plots/run_command.h"

namespace korvel {

// The script, with the whole curves (never reduced); the images are named by their paths in
// folder.
std::string overlay_script(const std::vector<FolderResult>& results, const std::string& folder);

// The overlays of a campaign, drawn beside its runs. Made before the folders run, it learns each
// image's plot area from the plotter meanwhile (the scripts set their margins and time axis);
// ended() is told of each folder whose run has ended, and of whether the last folder has
// started, from when on it reads the completed ones' whole curves (until then no thread of
// its own runs: the folders' runs are forks of this process);
// draw() then finds the rows each image needs and draws the images in the hidden folder while
// the campaign writes its other reports; write() puts the script and the images in place (as
// write_overlay_plots). Made and never written, it leaves nothing behind. The results given to
// draw() must outlive it.
class OverlayPlots {
 public:
  OverlayPlots(const std::string& folder, const PlotterOptions& plotter);
  ~OverlayPlots();
  OverlayPlots(const OverlayPlots&) = delete;
  OverlayPlots& operator=(const OverlayPlots&) = delete;
  void ended(std::size_t index, const FolderResult& r, bool last_started);
  void draw(const std::vector<FolderResult>& results);
  void write();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Writes the script and runs the plotter on it (gnuplot on the PATH unless another is named),
// within its time limit. A plotter that cannot be started, fails or runs out of time gives one
// warning line on standard error. Throws FileError (cannot_write) when the script cannot be
// written.
void write_overlay_plots(const std::vector<FolderResult>& results, const std::string& folder,
                         const PlotterOptions& plotter);

}  // namespace korvel
