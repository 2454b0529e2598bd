#pragma once
// The campaign's own files, written where the campaign is asked to write them:
// - campanha.txt (Windows-1252, CR LF, the reports' style): the firings with their class and
//   designation, a table of their figures with the mean, standard deviation and coefficient of
//   variation of each, and a table of each firing's deviation from the mean in percent, the
//   values more than two standard deviations away marked with "*";
// - campanha.csv (RFC 4180, UTF-8): a header row of names with units, then one row per firing:
//   folder, caso, class, designation and the figures, every number so that it reads back as
//   the same double;
// - campanha_estatisticas.csv (the same conventions): a header row "estatistica" and the figure
//   columns of campanha.csv, then the rows media, desvio, cv_pct and n of campanha.txt's
//   statistics (n: the firings that have the figure).
// A measured-pressure figure has its column only when some firing has it; a firing without it
// leaves its field empty (blank in the text).

#include <string>
#include <vector>

#include "campaign/folder_pool.h"

namespace korvel {

// Writes the three files into folder ("" or "." for the current one) from the completed folders of
// the results. Throws FileError (cannot_write) when one cannot be written.
void write_campaign_reports(const std::vector<FolderResult>& results, const std::string& folder);

// "<folder>/<name>", or the name alone for the current folder.
std::string output_path(const std::string& folder, const std::string& name);

}  // namespace korvel
