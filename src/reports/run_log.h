#pragma once
// The run log ./resultados/<caso>_saida_H.txt: open from the reading of the inputs to the end of
// the run. The seven-line file header is shared with the summary report and the table. Unlike
// the other outputs it is written under its own name from the start, and every progress message
// reaches the disk at once (write_message flushes), so the log of a stopped run shows how far it
// came; only a complete run ends it with the last message of close_run_log.

#include "core/output.h"
#include "core/run.h"

namespace korvel {

// Writes the seven-record file header: "#" lines around the program, case and title lines.
void write_file_header(Output& out, const Inputs& in);

// Creates the run log, writes the file header and "Leu os dados principais".
Output open_run_log(const Inputs& in);

// The last message, then the log is closed (checked).
void close_run_log(Output& log);

}  // namespace korvel
