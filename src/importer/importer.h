#pragma once
// `korvel importar`: a stand file as it comes (delimited text with its header, columns, units,
// clock and zero; a .DAT file; a RASP .eng curve) made into a case folder that korvel runs:
// entrada/<nome>.txt (the load-cell record "t F" or "t F P", s, N, Pa absolute, at one integer
// rate, every value written to read back to the same double), entrada/<nome>_importacao.txt
// (what was done), entrada/korvel_origem.txt (the source's name, size and SHA-256) and
// entrada/korvel_incerteza.txt (what the uncertainty budget needs; with a calibration, the .cal
// beside it), entrada/korvel_grao.txt with a grain, and param.txt, korvel_dados_geral.txt and
// entrada/<nome>_caso.txt filled from the data and the options; of these all but the record and
// the report only when the folder does not have them yet (every one with options.replace).
// The files are written together or not at all; nothing existing is replaced without
// options.replace. A fault throws FileError, and the folder is left as it was found.

#include <string>

#include "importer/import_options.h"

namespace korvel {

// Imports and returns the console summary (lines ended with '\n').
std::string import_stand_file(const ImportOptions& options);

}  // namespace korvel
