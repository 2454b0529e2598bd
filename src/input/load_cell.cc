#include "input/load_cell.h"

void count_record(Run&, Output&, Console&) {}
void create_series(Run&, Output&) {}
void read_record(Run&, Output&) {}
