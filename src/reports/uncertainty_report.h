#pragma once
// The uncertainty budget's reports, written only when the run made one (the uncertainty file
// exists): ./resultados/<caso>_incerteza.txt (Windows-1252, CR LF, the seven-line header: the
// sources as given, then for each figure its value, the contribution of every source, the
// combined standard uncertainty and U = k u; last the class of Itc - U to Itc + U) and
// ./resultados/<caso>_incerteza.csv (UTF-8: grandeza,fonte,valor,unidade,u,U,k, one row per
// source and one "combinada" per figure, valor and unidade the figure's, u the source's
// contribution; then the row "classe", valor the class or the two classes "F/G"), and the run
// log's message before them. A source not known is "nao informada" with what supplies it (no U
// in the CSV); a figure it moves has "parcial" in place of "combinada", its U said to be no
// uncertainty of the figure; the sampling bounds follow Itc and Fpico ("amostragem (limite)");
// a figure not linear in the noise is said so in the text.
// Reads: the inputs, unc_in, unc.

#include <string>

#include "core/output.h"
#include "core/run.h"

namespace korvel {

void write_uncertainty_reports(const Run& run, Output& log);

// The CSV file's text.
std::string uncertainty_csv(const Uncertainty& u);

}  // namespace korvel
