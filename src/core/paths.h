#pragma once
// Every name the run opens: the input files in ./entrada/, the reports and images in
// ./resultados/, the plot scripts in ./gnu/, all relative to the working folder.

#include <string>
#include <string_view>

#include "core/run.h"

namespace korvel {

inline constexpr char kInputFolder[] = "./entrada/";
inline constexpr char kResultFolder[] = "./resultados/";
inline constexpr char kScriptFolder[] = "./gnu/";
// The optional input files that `korvel importar` writes beside the record, in entrada/.
inline constexpr char kOriginFileName[] = "korvel_origem.txt";
inline constexpr char kUncertaintyFileName[] = "korvel_incerteza.txt";
inline constexpr char kMotorFileName[] = "korvel_motor.txt";

// "./entrada/" + the trimmed name.
std::string input_path(std::string_view name);
// "./resultados/" + the trimmed caso + suffix ("_saida_A.txt").
std::string result_path(const Inputs& in, std::string_view suffix);
// "./entrada/korvel_motor.txt", the optional motor file.
std::string motor_file_path();
// "./entrada/korvel_origem.txt", the optional note of the import on its source file.
std::string origin_file_path();
// "./entrada/korvel_incerteza.txt", the optional uncertainty file.
std::string uncertainty_file_path();
// "./gnu/korvel_curva_F-t<k>.gnu"
std::string plot_script_path(int k);
// A hidden name beside a file: a dot before the file name, the ending after it
// ("./resultados/.x_saida_B.txt.parcial"; on Windows a backslash or a drive's colon ends the
// folder too).
std::string hidden_path(const std::string& path, std::string_view ending);

}  // namespace korvel
