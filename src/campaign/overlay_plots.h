#pragma once
// The overlay plots of a campaign: gnuplot scripts campanha_empuxo.gnu and campanha_pressao.gnu
// beside the campaign's reports, each run by gnuplot (found on the PATH) into a 1280 x 720 PNG
// image of the same name. Every completed firing is one curve with its folder's name in the
// legend, read from its <caso>_serie.csv and shifted in time so that all curves rise through
// 5 % of their peak at t = 0: the thrust in one image, the reconstructed chamber pressure in
// the other. The scripts are UTF-8 and name the series files by their absolute paths, so that
// they can be run again from anywhere.

#include <string>
#include <vector>

#include "campaign/folder_pool.h"

namespace korvel {

// The script of one image: "empuxo" or "pressao".
std::string overlay_script(const std::vector<FolderResult>& results, const std::string& folder,
                           const std::string& which);

// Writes both scripts and runs gnuplot on each. A gnuplot that cannot be started gives one
// warning line on standard error. Throws FileError (cannot_write) when a script cannot be written.
void write_overlay_plots(const std::vector<FolderResult>& results, const std::string& folder);

}  // namespace korvel
