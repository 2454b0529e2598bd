#pragma once
// The campaign judged by the certification rules (series_rules.h), beside campanha.csv:
// - campanha_certificacao.txt (Windows-1252, CR LF): the series (number of firings, model or
//   high-power motor, the means judged, how many at sea level), one line per rule with the
//   series' figure, the limit and the verdict, then for each firing the rules it breaks and why
//   (or the rules that cannot be judged for it), and the series' verdict;
// - campanha_certificacao.csv (RFC 4180, UTF-8): one row per rule for the series (pasta empty)
//   and one per firing and rule of each firing: pasta, regra, valor, unidade, limite, resultado
//   (cumpre, nao cumpre, indeterminada), motivo.
// Only the completed folders are judged.

#include <string>
#include <vector>

#include "campaign/folder_pool.h"

namespace korvel {

// Writes both files into folder ("" or "." for the current one). Throws FileError
// (cannot_write).
void write_series_verdict(const std::vector<FolderResult>& results, const std::string& folder);

// The same for the campaign's page: a heading, the rules' table and the firings' breaks (UTF-8
// HTML).
std::string series_verdict_section(const std::vector<FolderResult>& results);

}  // namespace korvel
