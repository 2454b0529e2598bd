#pragma once
// The campaign's page, campanha.html beside campanha.csv: one UTF-8 page in Portuguese that holds
// everything it shows (reports/html_page.h): the firings with their class and designation and a
// link to each one's own report, the table of their figures with the mean, standard deviation
// and coefficient of variation of each, each firing's deviation from the mean, and two charts of
// all curves overlaid, aligned at the 5 % rise as in campanha_empuxo.png, each curve switched off
// and on by a click on its name: the thrust, and the reconstructed chamber pressure with the
// measured ones. Many firings share a budget of points: each curve keeps the smallest and the
// largest sample of each stretch of its thinned curve.

#include <string>
#include <vector>

#include "campaign/folder_pool.h"

namespace korvel {

// The page from the completed folders of the results; folder is where it goes ("" or "." for
// the current one), from which the links to the firings' reports are made.
std::string campaign_page(const std::vector<FolderResult>& results, const std::string& folder,
                          const std::string& date);

// Writes folder/campanha.html. Throws FileError (cannot_write) when it cannot be written.
void write_campaign_page(const std::vector<FolderResult>& results, const std::string& folder);

}  // namespace korvel
