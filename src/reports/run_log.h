#pragma once
// The run log ./resultados/<caso>_saida_H.txt: open from the reading of the inputs to the end of
// the run. The seven-line file header is shared with the summary report and the table.

#include "run/run.h"
#include "text/output.h"

// Writes the seven-record file header: "#" lines around the program, case and title lines.
void write_file_header(Output& out, const Inputs& in);

// Creates the run log, writes the file header and "Leu os dados principais".
Output open_run_log(const Inputs& in);

// A message: one list-directed record holding the text.
void write_message(Output& out, std::string_view text);

// The last message, then the log is closed (checked).
void close_run_log(Output& log);
