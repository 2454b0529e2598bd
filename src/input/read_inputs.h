#pragma once
// Reads ./entrada/param.txt, ./entrada/korvel_dados_geral.txt and the case file it names, one
// value per line, list-directed. Writes: every field of Inputs. Throws FileError on a missing
// file, a file that ends early or an unreadable value.

#include <string>
#include <string_view>

#include "run/run.h"

void read_inputs(Inputs& in);

// "./entrada/" + name, and "./resultados/" + caso + suffix, from the trimmed texts.
std::string input_path(std::string_view name);
std::string result_path(const Inputs& in, std::string_view suffix);
