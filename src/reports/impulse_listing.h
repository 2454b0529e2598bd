#pragma once
// The impulse listing ./resultados/<caso>_saida_C.txt: (t - ti, Ii) for every window sample.

#include "run/run.h"

void write_impulse_listing(const Run& run);
